// The units that statements address: console input 5, console output 6, input file 1,
// output file 2; their connection, their records and their closing.
#pragma once

#include <cstdint>
#include <cstdio>
#include <source_location>
#include <string>
#include <string_view>

namespace io {

// Connects unit 1 to an existing file for reading; false when it cannot be opened.
bool openold(int32_t unit, std::string_view name);

// Connects unit 2 to a file that is created when missing and not emptied when present;
// a failure stops the run.
void openunknown(int32_t unit, std::string_view name, const std::source_location& where);

// Reads the unit's next record without its line end; false at the end of the unit.
bool nextrecord(int32_t unit, std::string& record, const std::source_location& where);

// Appends bytes to the unit's current record; putrecord also ends it, adding CR LF to
// `record` first.
void put(int32_t unit, std::string_view bytes, const std::source_location& where);
void putrecord(int32_t unit, std::string& record, const std::source_location& where);
// Sends out what the unit holds, so that an open prompt shows before the answer is read.
void sendout(int32_t unit);

// The name of the unit's file, as the failure report shows it.
const std::string& unitfile(int32_t unit);

// Closes every unit as the run ends; output not yet sent out is written.
void closeunits();

// For tests and fuzzing: the console on other streams, a unit on a given stream.
void attachconsole(std::FILE* input, std::FILE* output);
void attach(int32_t unit, std::FILE* stream, std::string name);
void detachall();

}  // namespace io
