// velupack merge-preview: the Default.Jss the installer would save after merging (or, with
// --remove, cleaning) merge files, made by the installer's own engine.
//
//   velupack merge-preview [--remove] DEFAULT.JSS MERGEFILE... [-o OUT]
#pragma once

namespace velu::velupack {

// `argv` holds the arguments after the command name (a leading "merge-preview" is skipped too).
// Prints the text (or writes OUT beside its place, then renames it into place), warnings (UTF-8)
// and the conflict report. Exit codes: 0 done; 1 a replacement conflict, a Default.Jss the
// installer would not process, an input that cannot be read or an output that cannot be
// written (nothing written); 2 a wrong command line.
int RunMergePreview(int argc, char** argv);

}  // namespace velu::velupack

using velu::velupack::RunMergePreview;
