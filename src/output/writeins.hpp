// The instruction file writer: header lines, residue and atom records, closing lines on unit 2.
#pragma once

void writeins();
