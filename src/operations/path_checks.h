// Checks of the paths the operations build from package text, made before anything is written.
// A path is refused, never repaired: Windows would otherwise change a name behind our back
// (trailing dots and blanks dropped), open a device instead of a file, or write somewhere else
// than the folder the user chose.
//
// Each check gives the reason of a refusal (an English text for the log), or nullopt.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/macros.h"

namespace velu::operations {

// A character Windows forbids in a file or folder name: a control character, or < > : " / \ | ? *.
bool ForbiddenInName(char c);

// One file or folder name: not empty, not "." or "..", no character Windows forbids in a name
// (control characters, < > : " / \ | ? *), no trailing dot or blank, not a device name (CON,
// PRN, AUX, NUL, COM1..9, LPT1..9, CONIN$, CONOUT$, also with an extension), at most 255
// characters.
std::optional<std::string> NameProblem(std::string_view name);

// A relative folder path joined onto a base folder: every component between separators must be
// a valid name (empty components, from doubled separators, are allowed).
std::optional<std::string> RelativeFolderProblem(std::string_view path);

// A package destination: it must begin with a folder macro (blanks before it allowed), and what
// follows the macro must start with a separator and hold only valid names.
std::optional<std::string> DestinationProblem(std::string_view destination);

// The folder a destination resolves to on this machine, or the reason it is refused: besides
// the checks above, the folder the macro stands for must be known, and the resolved folder must
// lie inside it.
struct ResolvedFolder {
  std::string folder;                 // ends with the destination's own final separator
  std::optional<std::string> problem;
};
ResolvedFolder ResolveDestination(std::string_view destination, const core::FolderBases& bases,
                                  std::string_view jawsScriptPath);

// The relative form of a destination below a copy or backup folder, or the reason it is refused.
ResolvedFolder MirrorDestination(std::string_view destination, const core::FolderBases& bases);

// Where a package file lies on this machine (its resolved destination and its name), or the
// reason it is refused, naming what was refused ("name ..." or "destination ..."). Every action
// takes a package file's path from here, so that none reads, writes or starts anything outside
// the folder its macro stands for.
struct ResolvedPath {
  std::string path;
  std::optional<std::string> problem;
};
ResolvedPath ResolveFilePath(std::string_view name, std::string_view destination,
                             const core::FolderBases& bases, std::string_view jawsScriptPath);

}  // namespace velu::operations
