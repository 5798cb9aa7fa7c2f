/*
 * Keeps the flag as one plain bool, off until the setter runs.
 */
#include "engine/actions/ReducedFlashing.h"

namespace engine {
namespace {
bool reducedFlashing = false;
}

void setReducedFlashing(bool reduced) { reducedFlashing = reduced; }

bool isReducedFlashing() { return reducedFlashing; }

}  // namespace engine
