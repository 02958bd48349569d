#pragma once

#include <string>

namespace qor {

// Replaces the file at `path` with `text` by writing a temporary file beside it
// and renaming it over the old one, so the file is always either the old or
// the new complete document. A symbolic link stays in place and the file it
// points to is replaced. Failures leave the old file as it was and answer the
// reason as an errno value (0 on success).
int replaceFileAtomically(const std::string& path, const std::string& text);

} // namespace qor
