// The fixed byte sequences the filter writes around and inside the job.
#pragma once

namespace vqfilter {

// Universal exit language: ESC %-12345X, no line end.
inline constexpr char kUEL[] = "\x1b%-12345X";
// The universal exit language followed at once by the PJL marker.
inline constexpr char kUELPJL[] = "\x1b%-12345X@PJL";
inline constexpr char kPJLEnterPostScript[] = "@PJL ENTER LANGUAGE = POSTSCRIPT";
inline constexpr char kPJLJobName[] = "@PJL JOB NAME";
// A bare "@PJL" line ended by LF; such lines are dropped from a job's prologue.
inline constexpr char kBarePJLLine[] = "@PJL\n";

inline constexpr char kDriverVersion[] = "2.2.0";

}  // namespace vqfilter
