#pragma once

#include "FastMath.h"
#include "ShaperAndDrive.h"
#include "WetDryMix.h"

#include <limits>

/** Remembers the values a stage derives once per call from the controls that step rather than
    ramp (fine ratio, drive, mix gains), so a call whose controls did not move skips the library
    transcendentals. The results are exactly those of a fresh computation; NaN never matches. */
struct SteppedControlCache
{
    float lastFineCents = std::numeric_limits<float>::quiet_NaN();
    float fineRatio = 1.0f;
    float lastDriveDb = std::numeric_limits<float>::quiet_NaN();
    DriveSaturation drive;
    float lastMix = std::numeric_limits<float>::quiet_NaN();
    float wetGain = 0.0f;
    float dryGain = 1.0f;

    /** 2^(cents / 1200), single precision. */
    float getFineRatio (float fineCents) noexcept
    {
        if (! (fineCents == lastFineCents))
        {
            lastFineCents = fineCents;
            fineRatio = EffectMath::centsToRatio (fineCents);
        }

        return fineRatio;
    }

    const DriveSaturation& getDrive (float driveDb) noexcept
    {
        if (! (driveDb == lastDriveDb))
        {
            lastDriveDb = driveDb;
            drive = DriveSaturation (driveDb);
        }

        return drive;
    }

    /** Refreshes wetGain and dryGain for a mix amount. */
    void updateMix (float mix) noexcept
    {
        if (! (mix == lastMix))
        {
            lastMix = mix;
            wetGain = getEqualPowerWetGain (mix);
            dryGain = getEqualPowerDryGain (mix);
        }
    }
};
