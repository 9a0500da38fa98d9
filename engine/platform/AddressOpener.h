#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// True for an address the desktop may be asked to open: http, https or mailto (with at most
/// subject, body, to, cc and bcc fields), or a file address of a page the app ships (an existing
/// .html file, named by its absolute path, that is not a link to another kind of file), with no
/// control characters. Anything else (another file, an option such as "--help", a script
/// address) is never handed to another program.
bool isOpenableAddress(std::string_view url);

/// The file address ("file://...", percent-encoded) of a local page, for the browser to open.
std::string fileAddress(const std::filesystem::path& page);

/// Starts program with url as its one argument (no shell, so nothing in the address is ever
/// interpreted), its output discarded. With waitForExit the result also says whether the program
/// exited with 0; otherwise it is reaped in the background. False with a message when the
/// address is refused or the program cannot be started.
bool openAddressWith(const std::string& program, const std::string& url, std::string& error, bool waitForExit = false);

}  // namespace engine
