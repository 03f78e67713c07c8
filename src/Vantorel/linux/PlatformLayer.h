#pragma once

// The headers of this folder are the Linux platform layer. Only the layer itself, the program's
// entry that wires it in, and the tests may include them; everything else goes through the seams.
#ifndef VANTOREL_PLATFORM_LAYER
#error "A platform-independent source includes a header of the Linux platform layer."
#endif
