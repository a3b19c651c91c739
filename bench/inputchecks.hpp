// The command line's input checks in process, against the readers whose work they check.
#pragma once

// Prints the table and its targets; false when a generated file was refused.
bool benchinputchecks();
