// Formatted write and read, list-directed write and internal write, carried out element by
// element on the parsed format text.
#include "records/statements.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "records/editing.hpp"
#include "records/formattext.hpp"
#include "records/stop.hpp"
#include "records/units.hpp"

namespace io {
namespace {

using Kind = Element::Kind;

// Appends one item under its data element.
void putitem(std::string& record, const Element& element, const Item& value) {
  if (element.kind == Kind::kInteger && std::holds_alternative<int32_t>(value)) {
    putinteger(record, std::get<int32_t>(value), element.width);
  } else if (element.kind == Kind::kReal && std::holds_alternative<float>(value)) {
    putreal(record, std::get<float>(value), element.width, element.decimals);
  } else if (element.kind == Kind::kCharacters && std::holds_alternative<std::string_view>(value)) {
    puttext(record, std::get<std::string_view>(value), element.width);
  } else {
    throw std::logic_error("item does not match its edit descriptor");
  }
}

// Where the records of one write statement go: a unit, or a text variable.
class Target {
 public:
  virtual ~Target() = default;
  virtual void endrecord(std::string& record) = 0;
  virtual void leaveopen(std::string_view record) = 0;
};

class UnitTarget final : public Target {
 public:
  UnitTarget(int32_t unit, const std::source_location& where) : unit_(unit), where_(where) {}
  void endrecord(std::string& record) override { putrecord(unit_, record, where_); }
  void leaveopen(std::string_view record) override {
    put(unit_, record, where_);
    sendout(unit_);
  }

 private:
  int32_t unit_;
  const std::source_location& where_;
};

class TextTarget final : public Target {
 public:
  void endrecord(std::string& record) override { text.append(record); }
  void leaveopen(std::string_view record) override { text.append(record); }
  std::string text;
};

// One write statement: control elements run until the next data element, each item takes
// one data element, and the end of the format with items left starts a new record.
class WriteStatement {
 public:
  WriteStatement(const Elements& elements, Target& target, std::string& record)
      : elements_(elements), target_(target), record_(record) {
    record_.clear();
  }

  void run(std::span<const Item> items) {
    controls();
    for (const Item& value : items) {
      if (next_ == elements_.size()) revert();
      if (next_ == elements_.size()) throw std::logic_error("format without data elements");
      const size_t mark = record_.size();
      putitem(record_, elements_[next_++], value);
      owe(mark);
      controls();
    }
    if (dollar_) {
      target_.leaveopen(record_);
    } else {
      target_.endrecord(record_);
    }
  }

 private:
  void controls() {
    for (; next_ < elements_.size() && !elements_[next_].isdata(); ++next_) {
      const Element& element = elements_[next_];
      switch (element.kind) {
        case Kind::kText: {
          const size_t mark = record_.size();
          record_.append(element.text);
          owe(mark);
          break;
        }
        case Kind::kSkip: owedblanks_ += static_cast<size_t>(element.width); break;
        case Kind::kSlash: endrecord(); break;
        case Kind::kDollar: dollar_ = true; break;
        default: break;
      }
    }
  }

  void revert() {
    endrecord();
    next_ = 0;
    controls();
  }

  void endrecord() {
    owedblanks_ = 0;
    target_.endrecord(record_);
    record_.clear();
  }

  // Blanks owed by nX go in front of what was appended from `mark` on, if anything was.
  void owe(size_t mark) {
    if (owedblanks_ == 0 || record_.size() == mark) return;
    record_.insert(mark, owedblanks_, ' ');
    owedblanks_ = 0;
  }

  const Elements& elements_;
  Target& target_;
  std::string& record_;
  size_t next_ = 0;
  size_t owedblanks_ = 0;
  bool dollar_ = false;
};

// Fills a variable from a field of the record; a short record leaves blanks behind.
void assign(std::span<char> variable, std::string_view record, size_t column, size_t width) {
  const std::string_view available = column < record.size() ? record.substr(column) : std::string_view{};
  const std::string_view field = available.substr(0, width);
  // A field wider than the variable keeps its rightmost characters, blank padding included.
  const size_t dropped = width > variable.size() ? width - variable.size() : 0;
  const std::string_view kept = dropped < field.size() ? field.substr(dropped) : std::string_view{};
  std::fill(variable.begin(), variable.end(), ' ');
  std::copy_n(kept.begin(), std::min(kept.size(), variable.size()), variable.begin());
}

}  // namespace

void writeitems(int32_t unit, const Format& format, std::span<const Item> items) {
  static std::string record;  // kept from statement to statement to spare allocations
  UnitTarget target(unit, format.where);
  WriteStatement(parsedformat(format.text), target, record).run(items);
}

bool readitems(int32_t unit, const Format& format, std::span<const std::span<char>> variables,
               bool handlesend) {
  const Elements& elements = parsedformat(format.text);
  static std::string record;  // kept from statement to statement to spare allocations
  if (!nextrecord(unit, record, format.where)) {
    if (handlesend) return false;
    stoprun(format.where, unit, "End of file");
  }
  size_t column = 0;
  size_t next = 0;
  for (const std::span<char> variable : variables) {
    for (; next < elements.size() && !elements[next].isdata(); ++next) {
      if (elements[next].kind == Kind::kSkip) column += static_cast<size_t>(elements[next].width);
    }
    if (next == elements.size() || elements[next].kind != Kind::kCharacters) {
      throw std::logic_error("read format has no A element for a variable");
    }
    const int32_t width = elements[next++].width;
    const size_t fieldwidth = width == 0 ? variable.size() : static_cast<size_t>(width);
    assign(variable, record, column, fieldwidth);
    column += fieldwidth;
  }
  return true;
}

void listwrite(int32_t unit, std::initializer_list<std::string_view> texts,
               std::source_location where) {
  std::string record = " ";
  for (const std::string_view text : texts) record.append(text);
  putrecord(unit, record, where);
}

void internalwrite(std::span<char> variable, const Format& format) {
  TextTarget target;
  std::string record;
  WriteStatement(parsedformat(format.text), target, record).run({});
  std::fill(variable.begin(), variable.end(), ' ');
  const size_t length = std::min(variable.size(), target.text.size());
  std::copy_n(target.text.begin(), length, variable.begin());
}

}  // namespace io
