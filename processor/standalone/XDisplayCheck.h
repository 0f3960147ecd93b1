#pragma once

// Whether an X server answers at DISPLAY. An unset or empty DISPLAY counts as none, as it does
// for X clients in general: the framework would otherwise try :0, which on a machine without a
// desktop may be anyone's server, or nobody's.
bool xDisplayAnswers();
