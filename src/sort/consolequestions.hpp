// The sort's questions put to the console, as the dialogue asks them.
#pragma once

#include "sort/sortfrag.hpp"

// The pause waits for a line on unit 5; the start atom's name is asked after the fragment's
// names are listed on unit 6.
SortQuestions consolequestions();
