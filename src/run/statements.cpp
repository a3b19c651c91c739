// Formatted write and read, list-directed write and internal write, carried out element by
// element on the parsed format text.
#include "run/statements.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "run/editing.hpp"
#include "run/formattext.hpp"
#include "run/stop.hpp"
#include "run/units.hpp"

namespace io {
namespace {

using Kind = Element::Kind;

// Kind and item type must agree, as nothing is converted: an int32_t given to an F element reaches
// the throw below. That logic_error marks a mistake in the program, not a failed run, so it is no
// RunStop.
std::string field(const Element& element, const Item& value) {
  if (element.kind == Kind::kInteger && std::holds_alternative<int32_t>(value)) {
    return integerfield(std::get<int32_t>(value), element.width);
  }
  if (element.kind == Kind::kReal && std::holds_alternative<float>(value)) {
    return realfield(std::get<float>(value), element.width, element.decimals);
  }
  if (element.kind == Kind::kCharacters && std::holds_alternative<std::string_view>(value)) {
    return textfield(std::get<std::string_view>(value), element.width);
  }
  throw std::logic_error("item does not match its edit descriptor");
}

// Where the records of one write statement go: a unit, or a text variable.
class Target {
 public:
  virtual ~Target() = default;
  virtual void put(std::string_view bytes) = 0;
  virtual void endrecord() = 0;
  virtual void leaveopen() = 0;
};

// Keeps only a reference to the source location, so the Format it comes from must outlive the
// target; in writeitems it does.
class UnitTarget final : public Target {
 public:
  UnitTarget(int32_t unit, const std::source_location& where) : unit_(unit), where_(where) {}
  void put(std::string_view bytes) override { io::put(unit_, bytes, where_); }
  void endrecord() override { io::endrecord(unit_, where_); }
  // The record gets no line end, so the next output to the unit continues it, and a prompt ending
  // in $ is sent out at once.
  void leaveopen() override { sendout(unit_); }

 private:
  int32_t unit_;
  const std::source_location& where_;
};

// Gathers all output in one string; ending a record adds no bytes.
class TextTarget final : public Target {
 public:
  void put(std::string_view bytes) override { record.append(bytes); }
  void endrecord() override {}
  void leaveopen() override {}
  std::string record;
};

// One write statement: control elements run until the next data element, each item takes
// one data element, and the end of the format with items left starts a new record.
class WriteStatement {
 public:
  WriteStatement(const Elements& elements, Target& target) : elements_(elements), target_(target) {}

  // With "(i5,' atoms')" and the item 12, controls() stops at once at i5, the item gives its
  // field, and the second controls() emits ' atoms' before the record is ended.
  void run(std::span<const Item> items) {
    controls();
    for (const Item& value : items) {
      // Reverting waits until an item needs it, so a format used up exactly by the last item
      // starts no extra record: "(i5)" with three items gives three records, not four.
      if (next_ == elements_.size()) revert();
      // Still at the end after a full pass means that the format has no data element; without the
      // throw, the index below would run past the elements.
      if (next_ == elements_.size()) throw std::logic_error("format without data elements");
      emit(field(elements_[next_++], value));
      controls();
    }
    if (dollar_) {
      target_.leaveopen();
    } else {
      target_.endrecord();
    }
  }

 private:
  void controls() {
    for (; next_ < elements_.size() && !elements_[next_].isdata(); ++next_) {
      const Element& element = elements_[next_];
      switch (element.kind) {
        case Kind::kText: emit(element.text); break;
        case Kind::kSkip: owedblanks_ += static_cast<size_t>(element.width); break;
        case Kind::kSlash: endrecord(); break;
        case Kind::kDollar: dollar_ = true; break;
        default: break;
      }
    }
  }

  // The whole format is used again from its first element, leading text and slashes included.
  void revert() {
    endrecord();
    next_ = 0;
    controls();
  }

  void endrecord() {
    // Blanks still owed at the end of a record are dropped, so a trailing nX writes nothing.
    owedblanks_ = 0;
    target_.endrecord();
  }

  // Blanks owed by nX are written only in front of a character of the same record.
  void emit(std::string_view bytes) {
    // An empty text is no character: the blanks stay owed to whatever follows.
    if (bytes.empty()) return;
    if (owedblanks_ > 0) target_.put(std::string(owedblanks_, ' '));
    owedblanks_ = 0;
    target_.put(bytes);
  }

  const Elements& elements_;
  Target& target_;
  size_t next_ = 0;
  size_t owedblanks_ = 0;
  // Once set it stays set for the statement, even if the format starts again.
  bool dollar_ = false;
};

// Fills a variable from a field of the record; a short record leaves blanks behind.
void assign(std::span<char> variable, std::string_view record, size_t column, size_t width) {
  const std::string_view available = column < record.size() ? record.substr(column) : std::string_view{};
  std::string fieldtext(available.substr(0, width));
  fieldtext.resize(width, ' ');
  // A field wider than the variable gives its rightmost characters: width 10 into 4 characters
  // skips the first 6. A narrower one fills the variable from the left.
  const std::string_view kept = width > variable.size()
                                    ? std::string_view(fieldtext).substr(width - variable.size())
                                    : std::string_view(fieldtext);
  std::fill(variable.begin(), variable.end(), ' ');
  std::copy(kept.begin(), kept.end(), variable.begin());
}

}  // namespace

void writeitems(int32_t unit, const Format& format, std::span<const Item> items) {
  UnitTarget target(unit, format.where);
  WriteStatement(parsedformat(format.text), target).run(items);
}

// Takes exactly one record, even without variables, as "(a)" does at the closing prompt. At the
// end of the unit the variables keep their old contents.
bool readitems(int32_t unit, const Format& format, std::span<const std::span<char>> variables,
               bool handlesend) {
  const Elements& elements = parsedformat(format.text);
  std::string record;
  if (!nextrecord(unit, record, format.where)) {
    if (handlesend) return false;
    // Throws, so the code below never works on a record that was not read.
    stoprun(format.where, unit, "End of file");
  }
  size_t column = 0;
  size_t next = 0;
  for (const std::span<char> variable : variables) {
    // Only nX moves the column; other control elements are passed over. With "(a4,2x,a3)" the
    // second variable starts at column 6, counted from 0.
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
  // The record opens with one blank, and the texts follow without separators.
  put(unit, " ", where);
  for (const std::string_view text : texts) put(unit, text, where);
  endrecord(unit, where);
}

// There are no items, so output ends before the first data element; the text is cut or padded with
// blanks to the variable's size.
void internalwrite(std::span<char> variable, const Format& format) {
  TextTarget target;
  WriteStatement(parsedformat(format.text), target).run({});
  std::fill(variable.begin(), variable.end(), ' ');
  const size_t length = std::min(variable.size(), target.record.size());
  std::copy_n(target.record.begin(), length, variable.begin());
}

}  // namespace io
