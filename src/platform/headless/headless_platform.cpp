/*
 * Wires the trace recorder to a clock callback reading this object's frame count.
 */
#include "platform/headless/headless_platform.h"

namespace kel::headless {

HeadlessPlatform::HeadlessPlatform(std::ostream& traceOut, PixelSize surface)
    : surface_(surface), recorder_(traceOut, [this] { return now(); }) {}

}  // namespace kel::headless
