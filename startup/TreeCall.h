#pragma once
// The directory tree as the rest of the program opens it: the T key of the file list, and the
// tree that path prompts open on an empty Enter or at once (SkipPath).
struct AppContext;
class BoxHost;
class frmMain;
struct TreeWindowRoles;

namespace TreeCall {
// The roles a tree window takes, from the program's services.
TreeWindowRoles RolesOf(AppContext& context);
// Fills in BoxServices::directoryTree unless a test has set it.
void InstallTreeHook(AppContext& context);
// The T key: the tree of the current directory's volume; the chosen directory becomes current.
void TreeCommand(frmMain& main);
}  // namespace TreeCall
