// How the process holds on to the memory it frees.
#pragma once

// Keeps freed memory in the process for the stages that follow, instead of handing it back to
// the system and asking for fresh pages again.
void keepfreedmemory();
