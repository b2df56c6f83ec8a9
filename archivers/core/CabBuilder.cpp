#include "archivers/core/CabBuilder.h"

#include <dlfcn.h>
#include <gio/gio.h>
#include <libgcab.h>

#include <algorithm>

#include "archivers/core/ReplacementFile.h"

namespace arc {
namespace {

// Owns one GObject reference.
template <typename T>
class GRef {
  public:
    // Takes over the caller's reference without adding one. Copying is deleted because two holders
    // would release the same reference twice.
    explicit GRef(T* object = nullptr) : object_(object) {}
    ~GRef() {
        if (object_ != nullptr) g_object_unref(object_);
    }
    GRef(const GRef&) = delete;
    GRef& operator=(const GRef&) = delete;
    T* get() const { return object_; }

  private:
    T* object_;
};

class GErrorHolder {
  public:
    ~GErrorHolder() {
        if (error_ != nullptr) g_error_free(error_);
    }
    // Use for one call per holder: GLib expects the error pointer to be null when a call starts.
    GError** out() { return &error_; }
    std::string text() const { return error_ != nullptr ? error_->message : "unknown error"; }

  private:
    GError* error_ = nullptr;
};

// libgcab registers GObject types, which a process can register only once: unloaded with the
// last archiver library that used it and loaded again by the next, it would register them anew,
// fail, and wait forever in its type lookup. So once used it stays loaded.
void KeepGcabLoaded() {
    static const bool kept = [] {
        Dl_info info{};
        if (dladdr(reinterpret_cast<void*>(&gcab_cabinet_new), &info) == 0 || !info.dli_fname)
            return false;
        // NOLOAD takes the library already mapped and only marks it never to be unloaded.
        return dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
    }();
    (void)kept;
}

}  // namespace

Status BuildCabinet(const std::string& target, const std::vector<SourceItem>& items,
                    const CabOptions& options) {
    KeepGcabLoaded();
    auto file = ReplacementFile::Create(target);
    if (!file.ok()) return file.status();
    GRef<GCabCabinet> cabinet(gcab_cabinet_new());
    GCabFolder* folder =
        gcab_folder_new(options.compress ? GCAB_COMPRESSION_MSZIP : GCAB_COMPRESSION_NONE);
    {
        GErrorHolder error;
        if (!gcab_cabinet_add_folder(cabinet.get(), folder, error.out())) {
            g_object_unref(folder);
            return Status::Fail(kErrorCannotWrite, error.text());
        }
        g_object_unref(folder);  // the cabinet holds it now
    }
    for (const auto& item : items) {
        if (item.isDirectory) continue;
        std::string name = item.storedName;
        std::replace(name.begin(), name.end(), '/', '\\');
        GRef<GFile> source(g_file_new_for_path(item.diskPath.c_str()));
        GRef<GCabFile> entry(gcab_file_new_with_file(name.c_str(), source.get()));
        GErrorHolder error;
        if (!gcab_folder_add_file(folder, entry.get(), FALSE, nullptr, error.out())) {
            return Status::Fail(kErrorFileOpen, item.storedName + ": " + error.text());
        }
    }
    // libgcab seeks back to fill in sizes, so it writes through a seekable stream on the
    // work file.
    GRef<GFile> work(g_file_new_for_path(file.value().temporaryPath().c_str()));
    GErrorHolder openError;
    GRef<GFileIOStream> io(g_file_open_readwrite(work.get(), nullptr, openError.out()));
    if (io.get() == nullptr) return Status::Fail(kErrorTmpOpen, target + ": " + openError.text());
    GOutputStream* stream = g_io_stream_get_output_stream(G_IO_STREAM(io.get()));
    GErrorHolder error;
    if (!gcab_cabinet_write_simple(cabinet.get(), stream, nullptr, nullptr, nullptr, error.out())) {
        return Status::Fail(kErrorCannotWrite, target + ": " + error.text());
    }
    if (!g_io_stream_close(G_IO_STREAM(io.get()), nullptr, nullptr)) {
        return Status::Fail(kErrorCannotWrite, target);
    }
    return file.value().Commit();
}

}  // namespace arc
