# Coefficients for processor/dsp/FastMath.h's sineOfQuarterCycle: sin(2 pi v) ~ v P(v^2) on [0, 1/4],
# P of degree 4, evaluated as 4v + v (P(v^2) - 4): 4v is exact, and the correction is small where
# the result nears 1, so its rounding costs little there (v P direct rounds P near 4, at the
# bottom of a binade, and loses about 2 ulp of the result). Lawson's iteratively reweighted least squares for the minimax relative error of
# the real-valued polynomial, then rounding to float and a few-ulp coordinate search against the
# float evaluation itself, in the header's order (numpy's float32 is IEEE single, no FMA).
#   usage: python3 scripts/approximations/fit_sine.py [degree]
import sys
import numpy as np

f32 = np.float32

def lawson(deg, iters=2000, npts=20000):
    v = np.linspace(0, 0.25, npts)[1:]
    u = (v / 0.25) ** 2                 # scaled to [0, 1]
    f = np.sin(2 * np.pi * v) / v
    A = np.stack([u**j for j in range(deg + 1)], 1)
    w, best = np.ones_like(u), (np.inf, None)
    for _ in range(iters):
        sw = np.sqrt(w) / f             # relative error
        c, *_ = np.linalg.lstsq(A * sw[:, None], f * sw, rcond=None)
        e = A @ c / f - 1
        if np.max(np.abs(e)) < best[0]: best = (np.max(np.abs(e)), c.copy())
        w = np.maximum(w * np.abs(e), 1e-300); w /= w.sum()
    return best[0], best[1] / 0.0625 ** np.arange(deg + 1)

def evaluate(v, c):
    """c[0] is P(0) - 4."""
    u = v * v
    u2 = u * u
    p01 = c[0] + c[1] * u
    p23 = c[2] + c[3] * u
    p = p01 + u2 * p23
    if len(c) == 5: p = p + (u2 * u2) * c[4]
    elif len(c) == 6: p = p + (u2 * u2) * (c[4] + c[5] * u)
    return v * f32(4) + v * p

def errors(v, ref, c):
    got = evaluate(v, c).astype(np.float64)
    e = got - ref
    nz = ref > 0
    return np.max(np.abs(e)), np.max(np.abs(e[nz]) / ref[nz]), got

def nudge(x, k):
    for _ in range(abs(k)): x = np.nextafter(x, f32(np.inf if k > 0 else -np.inf))
    return x

if __name__ == "__main__":
    deg = int(sys.argv[1]) if len(sys.argv) > 1 else 4
    err, c = lawson(deg)
    print(f"degree {deg} in v^2: real-valued minimax relative error {err:.3e}")
    v = np.unique(np.concatenate([np.linspace(0, 0.25, 1 << 22), np.logspace(-10, np.log10(0.25), 1 << 18)]).astype(f32))
    v = v[(v >= 0) & (v <= f32(0.25))]
    ref = np.sin(2 * np.pi * v.astype(np.float64))
    c[0] -= 4
    c = [f32(x) for x in c]
    a, r, _ = errors(v, ref, c)
    print(f"  rounded to float: abs {a:.3e} rel {r:.3e}")
    score = lambda c: (lambda e: e[0] + 0.1 * e[1])(errors(v, ref, c))
    best = score(c)
    for _ in range(4):
        improved = False
        for i in range(len(c)):
            centre = c[i]
            for k in range(-4, 5):
                if k == 0: continue
                c[i] = nudge(centre, k)
                s = score(c)
                if s < best: best, centre, improved = s, c[i], True
            c[i] = centre
        if not improved: break
    a, r, got = errors(v, ref, c)
    print(f"  tuned: abs {a:.3e} rel {r:.3e}; at 0.25: {float(evaluate(np.array([0.25], f32), c)[0])!r}")
    print("  c: " + ", ".join("%.9ef" % x for x in c))
