#include "platform/headless/headless_platform.h"

namespace kel::headless {

HeadlessPlatform::HeadlessPlatform(std::ostream& traceOut) : recorder_(traceOut, [this] { return now(); }) {}

}  // namespace kel::headless
