// The POSIX platform unit as it is, each of its system calls reaching the
// calls test's scripted double instead (tests/ScriptedCalls.hpp).
#include "ScriptedCalls.hpp"

#define WEEKDAY_SYSTEM_CALL(call) scripted::call
#include "Platform_posix.cpp"  // NOLINT(bugprone-suspicious-include): the unit, rebuilt
