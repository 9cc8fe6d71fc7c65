#pragma once

namespace platform {

// How the lines of a text stand in their box, on either display layer.
enum class TextAlign { Left, Center, Right, Justify };

}  // namespace platform
