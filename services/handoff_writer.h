// The menu's side of the hand-off file: "Zelplay.DAT" in the work folder,
// created at start-up and held open until the switch to the game or the end
// of the program. The file is a new one, put in place of the name by a
// rename: whatever was under the name (an old file, a link to a file
// elsewhere) is replaced, never written to. Where the folder takes no new
// file (write-protected, or no inode or room left), a plain file under the
// name that this user may write (regular, one link, of the folder's own
// mount: never a file mounted there from elsewhere) is emptied where it
// stands instead; a plain file this user may not write is write-protected
// and left alone.
//
// Every failure is a ProgramError of the step that met it (see
// disk_errors.h): creating the file fails at the creation, a full or failing
// disk at the write, since the write goes all the way to the disk before it
// returns. A write carried out again after a failure leaves one line, never
// two. The file is opened close-on-exec and is registered with the
// console's open files, which the switch to the other program closes first.
#pragma once

#include <sys/stat.h>

#include <string>

#include "console/open_files.h"
#include "services/file_calls.h"

namespace zel {

class Console;

class HandOffWriter : public OpenFile {
public:
    // Removes the stale hidden files of earlier menus, then puts a new
    // empty file under the name or empties the one there; throws
    // ProgramError when it cannot.
    explicit HandOffWriter(Console& console, FileCalls& calls = systemFileCalls());
    HandOffWriter(const HandOffWriter&) = delete;
    HandOffWriter& operator=(const HandOffWriter&) = delete;
    // Closes the file if it is still open; errors are no longer reported
    // once the program ends.
    ~HandOffWriter() override;

    // Makes the file hold exactly the line "<problemType>\r\n" and returns
    // once it is on the disk. After a failed write, and where the file held
    // open is no longer the one under the name in the work folder (the
    // folder was removed and made again, the file removed or replaced), the
    // file is made afresh as at the start, so that a disk put back in the
    // drive is written to and the game finds the line.
    void write(int problemType);
    // Closes the file and checks the result; the file leaves the console's
    // open files either way.
    void close() override;

    bool isOpen() const { return fd_ >= 0; }

private:
    // The sweep of stale hidden files, then open().
    void make();
    void open();
    // The file held open is still the one under the name.
    bool stillUnderName() const;
    // 0 once a new empty file stands under the name, else the errno of
    // the step that failed.
    int putFreshInPlace();
    // The new file's descriptor, or -1 with errno set.
    int createFresh(std::string& name);
    void emptyInPlace(const struct stat& seen);
    void writeAll(const std::string& bytes);
    void discard();

    OpenFiles& files_;
    FileCalls& calls_;
    std::string dir_;
    std::string path_;
    int fd_ = -1;
};

}  // namespace zel
