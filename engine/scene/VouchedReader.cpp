/*
 * Turns the JSON text of a scene file into a SceneDocument while it is being parsed. The parser
 * calls Reader for each token, and at_ records the place in the file's structure, which decides
 * what the next token may be. Simple values go straight into the last object, component or field
 * of the document, while a field value that is a list or an object is collected by Capture until
 * its outermost bracket closes. Anything unexpected ends the parse, and readVouchedDocument then
 * returns nullptr instead of a partial document.
 */
#include "engine/scene/VouchedReader.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Reflection.h"
#include "engine/scene/SceneError.h"

namespace engine {
namespace {

using nlohmann::json;

// Events of the parser, by where they land: the file's own structure is taken apart here, and
// each field value is handed whole to a tree builder of its own.
class Reader : public nlohmann::json_sax<json> {
 public:
  explicit Reader(SceneDocument& doc) : doc_(doc) {}

  // Needs the root object to have closed (done_) with every counted bracket matched, besides no
  // callback having failed.
  bool ok() const { return ok_ && depth_ == 0 && done_; }

  bool null() override { return value(json()); }
  bool boolean(bool v) override { return value(json(v)); }
  bool number_integer(number_integer_t v) override { return value(json(v)); }
  bool number_unsigned(number_unsigned_t v) override { return value(json(v)); }
  bool number_float(number_float_t v, const string_t&) override { return value(json(v)); }
  bool string(string_t& v) override { return value(json(std::move(v))); }
  bool binary(binary_t&) override { return fail(); }

  bool start_object(std::size_t) override {
    // While a capture is open, brackets belong to the field value and are counted in its own
    // depth, not in depth_.
    if (capture_) return nest(true);
    switch (at_) {
      case At::Start:
        at_ = At::Root;
        break;
      case At::Objects:
        doc_.objects.emplace_back();
        // Paths are JSON pointers with indexes from zero: the second component of the first object
        // gets /objects/0/components/1.
        doc_.objects.back().path = "/objects/" + std::to_string(doc_.objects.size() - 1);
        at_ = At::Object;
        break;
      case At::Components: {
        ObjectSpec& o = doc_.objects.back();
        o.components.emplace_back();
        o.components.back().path = o.path + "/components/" + std::to_string(o.components.size() - 1);
        at_ = At::Component;
        break;
      }
      case At::ComponentKey:
        // The type has to come before the fields in the text, because key() looks each field name
        // up in that type.
        if (key_ != "fields" || !doc_.objects.back().components.back().type) return fail();
        fieldsAt_ = doc_.objects.back().components.back().path + "/fields/";
        at_ = At::Fields;
        break;
      case At::FieldValue:
        // Leaves without raising depth_, since the matching end is handled by unnest, which does
        // not lower it either.
        return beginCapture(true);
      default:
        return fail();
    }
    ++depth_;
    return true;
  }

  bool end_object() override {
    if (capture_) return unnest(true);
    --depth_;
    switch (at_) {
      case At::Root:
        at_ = At::Start, done_ = true;
        break;
      case At::Object: {
        ObjectSpec& o = doc_.objects.back();
        // Each object needs an id, and emplace refuses one already taken by an earlier object.
        // byId maps the id to the object's index in objects.
        if (!hasId_ || !doc_.byId.emplace(o.id, doc_.objects.size() - 1).second) return fail();
        // Cleared for the next object, which must bring an id of its own.
        hasId_ = false;
        at_ = At::Objects;
        break;
      }
      case At::Component:
        if (!doc_.objects.back().components.back().type) return fail();
        at_ = At::Components;
        break;
      case At::Fields: {
        // In name order, as a parsed tree would hand them over.
        auto& fields = doc_.objects.back().components.back().fields;
        std::sort(fields.begin(), fields.end(),
                  [](const FieldSpec& a, const FieldSpec& b) { return a.field->name < b.field->name; });
        at_ = At::Component;
        break;
      }
      default:
        return fail();
    }
    return true;
  }

  bool start_array(std::size_t) override {
    if (capture_) return nest(false);
    switch (at_) {
      case At::RootKey:
        // The root accepts no other key: a different name fails here, and a value that is not a
        // list fails in value() or start_object().
        if (key_ != "objects") return fail();
        at_ = At::Objects;
        break;
      case At::ObjectKey:
        if (key_ == "components") {
          at_ = At::Components;
        } else if (key_ == "position" || key_ == "rotation" || key_ == "scale") {
          floats_ = 0;
          at_ = At::Vector;
        } else {
          return fail();
        }
        break;
      case At::FieldValue:
        return beginCapture(false);
      default:
        return fail();
    }
    ++depth_;
    return true;
  }

  bool end_array() override {
    if (capture_) return unnest(false);
    --depth_;
    switch (at_) {
      case At::Objects:
        at_ = At::Root;
        break;
      case At::Components:
        at_ = At::Object;
        break;
      case At::Vector: {
        // Catches lists that are too short; value() has already refused a fourth number.
        if (floats_ != 3) return fail();
        ObjectSpec& o = doc_.objects.back();
        // key_ still names the list here, as numbers inside it bring no key events.
        Vector3 v{vector_[0], vector_[1], vector_[2]};
        (key_ == "position" ? o.position : key_ == "rotation" ? o.rotation : o.scale) = v;
        at_ = At::Object;
        break;
      }
      default:
        return fail();
    }
    return true;
  }

  bool key(string_t& k) override {
    if (capture_) return capture_->key(k);
    switch (at_) {
      case At::Root:
        at_ = At::RootKey;
        break;
      case At::Object:
        at_ = At::ObjectKey;
        break;
      case At::Component:
        at_ = At::ComponentKey;
        break;
      case At::Fields: {
        const ComponentSpec& c = doc_.objects.back().components.back();
        // A name the component's type does not know fails the whole read, so each FieldSpec has a
        // valid field pointer, which the sort in end_object depends on.
        const FieldInfo* field = c.type->findField(k);
        if (!field) return fail();
        FieldSpec f;
        f.field = field;
        f.path = fieldsAt_ + pointerSegment(k);
        // Added before its value is known; value() or unnest() fills in the last entry afterwards.
        doc_.objects.back().components.back().fields.push_back(std::move(f));
        at_ = At::FieldValue;
        return true;
      }
      default:
        return fail();
    }
    key_ = std::move(k);
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return fail(); }

 private:
  // The states ending in Key, and FieldValue, mean that a key was read and its value comes next;
  // Vector is the inside of a position, rotation or scale list.
  enum class At {
    Start,
    Root,
    RootKey,
    Objects,
    Object,
    ObjectKey,
    Vector,
    Components,
    Component,
    ComponentKey,
    Fields,
    FieldValue
  };

  // Returning false from a callback makes the parser stop, and ok_ remembers the failure for ok().
  bool fail() {
    ok_ = false;
    return false;
  }

  // Common end of all the simple-value callbacks. The state is moved back to the enclosing object
  // before the value is stored, so the next key finds it ready.
  bool value(json v) {
    if (capture_) return capture_->handle(std::move(v));
    switch (at_) {
      case At::ObjectKey:
        at_ = At::Object;
        return header(std::move(v));
      case At::ComponentKey: {
        at_ = At::Component;
        ComponentSpec& c = doc_.objects.back().components.back();
        if (key_ == "type" && v.is_string()) {
          // The type must be registered and have a create function; otherwise the read fails.
          c.type = Registry::instance().find(v.get_ref<const std::string&>());
          return (c.type && c.type->create) || fail();
        }
        if (key_ == "enabled" && v.is_boolean()) return c.enabled = v.get<bool>(), true;
        return fail();
      }
      case At::FieldValue:
        doc_.objects.back().components.back().fields.back().value = std::move(v);
        at_ = At::Fields;
        return true;
      case At::Vector:
        // Whole numbers are accepted as well and become floats. The count test keeps the write
        // inside vector_.
        if (!v.is_number() || floats_ >= 3) return fail();
        vector_[floats_++] = v.get<float>();
        return true;
      default:
        return fail();
    }
  }

  bool header(json v) {
    ObjectSpec& o = doc_.objects.back();
    // Refuses 5.0, which is parsed as a float, and compares the two conversions to catch
    // narrowing: 3000000000 would turn into -1294967296 as an int, so it is refused.
    auto asInt = [&v](int& out) {
      if (!v.is_number_integer() || v.get<long long>() != v.get<int>()) return false;
      out = v.get<int>();
      return true;
    };
    if (key_ == "id") return (hasId_ = asInt(o.id)) || fail();
    if ((key_ == "name" || key_ == "tag") && v.is_string()) {
      (key_ == "name" ? o.name : o.tag) = std::move(v.get_ref<std::string&>());
      return true;
    }
    if (key_ == "layer") return asInt(o.layer.emplace()) || fail();
    if (key_ == "active" && v.is_boolean()) return o.active = v.get<bool>(), true;
    // A null parent is valid and leaves o.parent unset, just like a missing key.
    if (key_ == "parent") return v.is_null() || asInt(o.parent.emplace()) || fail();
    if (key_ == "prefab" && v.is_string()) {
      o.prefabPath = std::move(v.get_ref<std::string&>());
      return true;
    }
    return fail();
  }

  // A field value that is a list or an object: built by nlohmann's own tree builder.
  struct Capture {
    json value;
    // dom keeps a reference to value, so value must be declared first and a Capture must stay
    // where it was built; that is why beginCapture constructs it in place.
    nlohmann::detail::json_sax_dom_parser<json> dom{value, false};
    int depth = 0;
    bool key(string_t& k) { return dom.key(k); }
    // Passes an already wrapped value on as the matching parser event, keeping signed, unsigned
    // and float numbers distinct.
    bool handle(json v) {
      switch (v.type()) {
        case json::value_t::null:
          return dom.null();
        case json::value_t::boolean:
          return dom.boolean(v.get<bool>());
        case json::value_t::number_integer:
          return dom.number_integer(v.get<json::number_integer_t>());
        case json::value_t::number_unsigned:
          return dom.number_unsigned(v.get<json::number_unsigned_t>());
        case json::value_t::number_float:
          return dom.number_float(v.get<json::number_float_t>(), {});
        case json::value_t::string:
          return dom.string(v.get_ref<std::string&>());
        default:
          return false;
      }
    }
  };

  bool beginCapture(bool object) {
    capture_.emplace();
    return nest(object);
  }
  bool nest(bool object) {
    ++capture_->depth;
    // The size of -1 is nlohmann's way of saying that the number of elements is not known
    // beforehand.
    return object ? capture_->dom.start_object(static_cast<std::size_t>(-1))
                  : capture_->dom.start_array(static_cast<std::size_t>(-1));
  }
  bool unnest(bool object) {
    const bool ok = object ? capture_->dom.end_object() : capture_->dom.end_array();
    // For [[1,2],[3]] the depth runs 1, 2, 1, 2, 1, 0, and only the final 0 hands the finished
    // tree to the field. Resetting the capture sends later events back to the state machine.
    if (--capture_->depth == 0) {
      doc_.objects.back().components.back().fields.back().value = std::move(capture_->value);
      capture_.reset();
      at_ = At::Fields;
    }
    return ok;
  }

 private:
  SceneDocument& doc_;
  At at_ = At::Start;
  int depth_ = 0;
  bool ok_ = true;
  bool done_ = false;
  bool hasId_ = false;
  std::string key_;
  std::string fieldsAt_;
  float vector_[3] = {0, 0, 0};
  int floats_ = 0;
  std::optional<Capture> capture_;
};

}  // namespace

std::shared_ptr<SceneDocument> readVouchedDocument(const std::string& text, const std::string& file) {
  auto doc = std::make_shared<SceneDocument>();
  doc->file = file;
  Reader reader(*doc);
  const bool parsed = json::sax_parse(text, &reader, json::input_format_t::json, false);
  // The half-filled document is released here, so callers see either a complete one or nullptr.
  if (!parsed || !reader.ok()) return nullptr;
  return doc;
}

}  // namespace engine
