/*
 * Collects the directories of one volume by a recursive walk and turns them into a pre-order list.
 * Run opens the root and notes its device, Walk descends through open descriptors and stores each
 * directory as a node, and Finish sorts the siblings and writes the entries with full paths. A
 * walk cut short by cancel or by the limit still goes through Finish, so the caller gets a valid
 * partial tree.
 */
#include "tree/TreeScan.h"

#include <algorithm>
#include <cerrno>

#include "platform/DirectoryWalk.h"
#include "platform/FileAttributes.h"
#include "platform/NativePath.h"

namespace {

using namespace DirectoryWalk;

// Links are indices into nodes_, not pointers, because push_back may move the nodes while the walk
// is still adding to them.
struct Node {
    int parent;
    QString name;
    std::vector<int> children;
};

class Walker {
  public:
    Walker(FileSystem& fs, const TreeScanRequest& request, const std::atomic<bool>& cancel,
           std::atomic<int>* progress)
        : fs_(fs), request_(request), cancel_(cancel), progress_(progress) {
        nodes_.push_back(Node{-1, QString(), {}});
    }

    void Walk(int fd, int node) {
        std::vector<Name> names;
        NameArena arena;
        if (ReadNames(fs_, fd, names, arena) != 0) ++result_.unreadable;
        for (const Name& name : names) {
            // A nested Walk may have set this; testing it here lets every level of the recursion
            // return without adding more.
            if (stopped_) return;
            if (!request_.viewHidden && name.bytes.startsWith('.')) continue;
            const Kind kind = Classify(fs_, fd, name, device_);
            if (kind == Kind::File) continue;
            if (cancel_.load(std::memory_order_relaxed)) {
                result_.cancelled = stopped_ = true;
                return;
            }
            // Tested before adding, so collected never exceeds the limit: with a limit of 3, the
            // fourth candidate directory ends the walk and sets limitReached.
            if (result_.collected >= request_.limit) {
                result_.limitReached = stopped_ = true;
                return;
            }
            // Stays invalid for mount points and links, which are therefore added below but not
            // entered.
            Fd child;
            if (kind == Kind::Directory) {
                int error = 0;
                child = OpenChild(fs_, fd, name.bytes.constData(), &error);
                if (child.Valid() && !Wanted(DosAttributes(fs_, child.Get()))) continue;
                // A directory that refuses to open is counted and still added; one that vanished
                // or was replaced since Classify is neither.
                if (!child.Valid() && error != ENOENT && error != ENOTDIR) ++result_.unreadable;
                if (!child.Valid() && (error == ENOENT || error == ENOTDIR)) continue;  // gone
            }
            const int index = Add(node, name.bytes);
            if (child.Valid()) Walk(child.Get(), index);
        }
    }

    TreeScanResult Finish(const QString& mountPoint) {
        std::vector<TreeEntry> entries;
        entries.reserve(nodes_.size());
        const QString root = TreeScan::RootPath(mountPoint);
        entries.push_back(TreeEntry{0, root});
        // Pre-order with each directory's children in code-unit order of their names.
        struct Frame {
            int node;
            size_t next;
            QString path;
        };
        std::vector<Frame> stack;
        // The root's prefix carries no trailing slash, or the join below would give "//home" for a
        // volume mounted at "/".
        stack.push_back(Frame{0, 0, mountPoint == QLatin1String("/") ? QString() : mountPoint});
        for (Node& n : nodes_)
            std::sort(n.children.begin(), n.children.end(),
                      [&](int a, int b) { return nodes_[a].name < nodes_[b].name; });
        while (!stack.empty()) {
            Frame& top = stack.back();
            const Node& n = nodes_[top.node];
            if (top.next >= n.children.size()) {
                stack.pop_back();
                continue;
            }
            const int child = n.children[top.next++];
            QString path = top.path + QLatin1Char('/') + nodes_[child].name;
            // The stack holds the ancestors of this entry, root included, so its size is the
            // depth: for "/media/usb/docs/a" the frames of the root and docs give 2.
            entries.push_back(TreeEntry{static_cast<int>(stack.size()), path});
            stack.push_back(Frame{child, 0, std::move(path)});
        }
        result_.list = TreeEntryList(std::move(entries));
        return std::move(result_);
    }

    // Run has to set this before Walk, which hands it to Classify with each name.
    dev_t device_ = 0;
    TreeScanResult result_;

  private:
    bool Wanted(uint32_t dosBits) const {
        if (!request_.viewHidden && (dosBits & Attr::Hidden)) return false;
        if (!request_.viewSystem && (dosBits & Attr::System)) return false;
        return true;
    }

    int Add(int parent, const QByteArray& name) {
        const int index = static_cast<int>(nodes_.size());
        nodes_.push_back(Node{parent, DecodePath(name), {}});
        nodes_[parent].children.push_back(index);
        ++result_.collected;
        if (progress_) progress_->store(result_.collected, std::memory_order_relaxed);
        return index;
    }

    FileSystem& fs_;
    const TreeScanRequest& request_;
    const std::atomic<bool>& cancel_;
    std::atomic<int>* progress_;
    std::vector<Node> nodes_;
    bool stopped_ = false;
};

}  // namespace

namespace TreeScan {

QString RootPath(const QString& mountPoint) {
    return mountPoint.endsWith(QLatin1Char('/')) ? mountPoint : mountPoint + QLatin1Char('/');
}

TreeScanResult Run(FileSystem& fs, const TreeScanRequest& request, const std::atomic<bool>& cancel,
                   std::atomic<int>* progress) {
    QString mountPoint = request.mountPoint;
    while (mountPoint.size() > 1 && mountPoint.endsWith(QLatin1Char('/'))) mountPoint.chop(1);
    Walker walker(fs, request, cancel, progress);
    if (progress) progress->store(0, std::memory_order_relaxed);
    Fd root = OpenDirectory(fs, EncodePath(mountPoint));
    if (!root.Valid() || !DeviceOf(fs, root.Get(), &walker.device_))
        ++walker.result_.unreadable;
    else
        walker.Walk(root.Get(), 0);
    return walker.Finish(mountPoint);
}

}  // namespace TreeScan
