#include "collect/line_reader.h"

namespace {

using Traits = std::char_traits<char>;

}  // namespace

void LineReader::readCutLine(std::string& line, std::size_t limit) {
  line.clear();
  if (!buffer_) {
    atEnd_ = true;
    return;
  }
  while (line.size() < limit) {
    Traits::int_type c = buffer_->sbumpc();
    if (Traits::eq_int_type(c, Traits::eof())) {
      atEnd_ = true;
      return;
    }
    char ch = Traits::to_char_type(c);
    if (ch == '\n') return;
    if (ch == '\r' && Traits::eq_int_type(buffer_->sgetc(), Traits::to_int_type('\n'))) {
      buffer_->sbumpc();
      return;
    }
    line.push_back(ch);
  }
}

bool LineReader::readWholeLine(std::string& line) {
  line.clear();
  if (!buffer_) {
    atEnd_ = true;
    return false;
  }
  for (;;) {
    Traits::int_type c = buffer_->sbumpc();
    if (Traits::eq_int_type(c, Traits::eof())) {
      atEnd_ = true;
      return !line.empty();
    }
    char ch = Traits::to_char_type(c);
    if (ch == '\n') return true;
    if (ch == '\r' && Traits::eq_int_type(buffer_->sgetc(), Traits::to_int_type('\n'))) {
      buffer_->sbumpc();
      return true;
    }
    line.push_back(ch);
  }
}
