// The main program: the console dialogue and the order of the whole run.
#pragma once

// Runs the dialogue from the banner to the closing prompt; a failing statement throws RunStop.
void mainprogram();
