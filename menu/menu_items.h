// A constant list of texts read in order by a read cursor: entries are
// separated by commas, and blanks in front of an entry are skipped.
#pragma once

#include <string>
#include <string_view>

namespace zel {

class ItemReader {
public:
    explicit ItemReader(std::string_view items) : rest_(items) {}

    // The next entry; empty text once the list is used up.
    std::string next() {
        while (!rest_.empty() && rest_.front() == ' ') rest_.remove_prefix(1);
        const std::size_t comma = rest_.find(',');
        std::string entry(rest_.substr(0, comma));
        rest_.remove_prefix(comma == std::string_view::npos ? rest_.size() : comma + 1);
        return entry;
    }

private:
    std::string_view rest_;
};

}  // namespace zel
