// The files a program holds open. Switching to the other program closes
// them all first, so that what was written is complete on disk.
#pragma once

#include <vector>

namespace zel {

class OpenFile {
public:
    virtual ~OpenFile() = default;
    // Flushes and closes; throws ProgramError when the data did not reach
    // the disk.
    virtual void close() = 0;
};

class OpenFiles {
public:
    void add(OpenFile* f) { files_.push_back(f); }
    void remove(OpenFile* f) { std::erase(files_, f); }
    // Closes every registered file (they unregister themselves).
    void closeAll() {
        while (!files_.empty()) {
            OpenFile* f = files_.back();
            files_.pop_back();
            f->close();
        }
    }
    bool empty() const { return files_.empty(); }

private:
    std::vector<OpenFile*> files_;
};

}  // namespace zel
