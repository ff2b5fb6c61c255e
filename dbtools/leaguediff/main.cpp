// leaguediff: records the league changes of an adjusted game database in the nations' league
// files, for the adjuster to replay on another copy.
//
//   leaguediff [--no-backup] [ADJUSTED [UNADJUSTED]]
//   leaguediff --restore BACKUP [--no-backup]
//
// Each database is given as its folder or the path of its index.dat; what is not given is asked
// for. --restore puts back the league files a run kept in a backup. The exit code is 0 when the
// changes were written, the run cancelled or the backup restored, 1 otherwise.

#include "dbtools/leaguediff/leaguediff.h"

int main(int argc, char** argv) {
  return leaguediff_main(argc, argv);
}
