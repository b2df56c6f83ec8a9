#pragma once
// Response files: long member lists handed to an archiver as "@" + path. Each is a fresh file
// named "~FM..." in the program's private temporary directory, removed with this object.
#include <QString>

class FileSystem;

class ResponseFile {
  public:
    enum class Encoding {
        SystemLines,  // the system's encoding (UTF-8 here) as one text line: one more CR LF
        Utf16,        // UTF-16 little-endian, no byte-order mark (LHA)
        Utf8,         // UTF-8 exactly, no byte-order mark (7Z, ZIP through 7-zip32)
    };

    ResponseFile() = default;
    ResponseFile(const ResponseFile&) = delete;
    ResponseFile& operator=(const ResponseFile&) = delete;
    ResponseFile(ResponseFile&& other) noexcept;
    ResponseFile& operator=(ResponseFile&& other) noexcept;
    ~ResponseFile();

    // Writes `lines` (entries joined with CR LF) into a new file in `tempDir`, through `files`,
    // which also removes it. On failure the object is empty: the caller shows
    // "レスポンスファイルの作成に失敗しました。" and stops.
    static ResponseFile Make(FileSystem& files, const QString& tempDir, const QString& lines,
                             Encoding encoding);

    bool IsValid() const { return !path_.isEmpty(); }
    const QString& Path() const { return path_; }
    // Deletes the file now when it still exists.
    void Remove();

  private:
    FileSystem* files_ = nullptr;
    QString path_;
};

// The list text of entries: each followed by CR LF.
QString ResponseLines(const QStringList& entries);
