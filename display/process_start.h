#pragma once
// What the process settles before any static object of the program is made, since the log
// empties "data.txt" during static initialisation:
// - a closed standard input, output or error is opened on /dev/null, or the next file opened
//   (the log, the X connection) would take its number and get the console's lines;
// - SIGXFSZ is ignored: at a file-size limit the log's write fails and drops the line, and
//   the run goes on;
// - SIGINT and SIGTERM are caught, so that one at any moment ends the run in order (exit code
//   0, whole lines): the generation loop stops at its next phase boundary, and the message
//   loop closes the window.
// A program's entry file calls it from a function marked __attribute__((constructor(101))),
// which runs ahead of every static object's initialisation (priorities up to 100 are the
// toolchain's). It uses no stream and no static object of its own for that reason.
void prepareProcess();
