// vqdialog: the print dialog on its own, without libcups or the web server; the commands that
// need either are handed over to vqdialog-cups or vqdialog-serve (host/program/).
#include "host/program/dialog-program.h"

int main(int argc, char** argv) {
  return vq::host::RunDialogProgram({argv, argv + argc}, vq::host::ProgramParts{});
}
