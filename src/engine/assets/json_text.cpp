// ParseJsonText: JSON text into a document, through a reader of our own so that every failure is an error
// naming the file and the JSON path, and no document is deeper than the engine's readers can walk.
#include <cfloat>
#include <cmath>

#include "engine/assets/fields.h"

namespace ke
{

namespace
{

/// Builds the document from the parser's events (as the library's own builder does) and keeps the
/// path to the value being read.
class DocumentBuilder
{
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    explicit DocumentBuilder(Json& root) : root_(root) {}

    bool null() { return Value(nullptr); }
    bool boolean(bool v) { return Value(v); }
    bool number_integer(number_integer_t v) { return Value(v); }
    bool number_unsigned(number_unsigned_t v) { return Value(v); }
    bool number_float(number_float_t v, const string_t& text)
    {
        // Every number the engine reads with a fraction or an exponent lands in a float.
        if (!(std::fabs(v) <= FLT_MAX)) return Fail(Str("number ", text, " is beyond the range of a float"));
        return Value(v);
    }
    bool string(string_t& v) { return Value(std::move(v)); }
    bool binary(binary_t& v) { return Value(std::move(v)); }
    bool start_object(size_t) { return Open(Json::object()); }
    bool key(string_t& k)
    {
        open_.back().key = std::move(k);
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(size_t) { return Open(Json::array()); }
    bool end_array() { return Close(); }
    bool parse_error(size_t byte, const std::string& token, const nlohmann::detail::exception& e)
    {
        // 406: a number too large for a double.
        if (e.id == 406) return Fail(Str("number ", token, " is beyond the range of a float"));
        syntax_ = true;
        syntaxByte_ = byte;
        return Fail("JSON syntax error");
    }

    const std::string& error() const { return error_; }
    const std::string& errorPath() const { return errorPath_; }
    bool syntax() const { return syntax_; }
    size_t syntaxByte() const { return syntaxByte_; }

private:
    struct Level
    {
        Json* value;
        std::string key; // of the member being read, in an object
    };

    // The path of the value about to be read.
    std::string PathHere() const
    {
        std::string p;
        for (size_t i = 0; i < open_.size(); ++i)
        {
            const Level& l = open_[i];
            // An outer array's last element is the one being read; the innermost one's is still to come.
            const size_t index = l.value->size() - (i + 1 < open_.size() ? 1 : 0);
            p += '/' + (l.value->is_array() ? std::to_string(index) : l.key);
        }
        return p;
    }

    bool Fail(std::string message)
    {
        if (error_.empty())
        {
            error_ = std::move(message);
            errorPath_ = PathHere();
        }
        return false;
    }

    template <class V>
    bool Value(V&& v)
    {
        Put(std::forward<V>(v));
        return true;
    }

    template <class V>
    Json* Put(V&& v)
    {
        if (open_.empty())
        {
            root_ = Json(std::forward<V>(v));
            return &root_;
        }
        Json& parent = *open_.back().value;
        if (parent.is_array())
        {
            parent.emplace_back(std::forward<V>(v));
            return &parent.back();
        }
        Json& member = parent[open_.back().key];
        member = Json(std::forward<V>(v));
        return &member;
    }

    bool Open(Json container)
    {
        if (open_.size() >= kMaxJsonDepth)
            return Fail(Str("values nest deeper than ", kMaxJsonDepth, " levels"));
        Json* placed = Put(std::move(container));
        open_.push_back({placed, {}});
        return true;
    }

    bool Close()
    {
        open_.pop_back();
        return true;
    }

    Json& root_;
    std::vector<Level> open_; // the objects and arrays being read, outermost first
    std::string error_, errorPath_;
    bool syntax_ = false;
    size_t syntaxByte_ = 0;
};

} // namespace

bool ParseJsonText(const std::string& text, Json& out, ParseContext& c)
{
    Json doc;
    DocumentBuilder builder(doc);
    bool ok = false;
    try
    {
        ok = Json::sax_parse(text, &builder);
    }
    catch (const Json::exception& e)
    {
        // The reader reports through parse_error; this is only for what reaches past it.
        return c.Fail(Str("unreadable JSON: ", e.what()));
    }
    if (ok)
    {
        out = std::move(doc);
        return true;
    }
    if (builder.syntax())
    {
        // Kept at the root, where the byte counts from; the path tells the designer where to look.
        std::string where = builder.errorPath().empty() ? "" : Str(" (in ", builder.errorPath(), ")");
        return c.Fail(Str("JSON syntax error at byte ", builder.syntaxByte(), where));
    }
    const size_t size = c.path.size();
    c.path += builder.errorPath();
    c.Fail(builder.error());
    c.path.resize(size);
    return false;
}

} // namespace ke
