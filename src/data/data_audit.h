// What the tables put into the store and which assets they name, for the asset checker: every stored
// key a row uses (in each of its prefixed forms) and every resource path a row or a factory names,
// each with the file and JSON path it comes from.
#pragma once

#include <string>
#include <vector>

#include "data/game_tables.h"

namespace kest
{

/// A stored key built from a row key.
struct StoredKeyUse
{
    std::string key;
    std::string where; ///< "file: /json/path" of the row key, and the form
};

/// A resource path named by a table (or by a factory, for the fixed second-hand objects).
struct ResourceRef
{
    std::string path;
    std::string where;     ///< "file: /json/path"
    bool required = false; ///< an empty path is a fault (otherwise it means "none")
};

/// Every stored key the rows of `t` use: level rows (stars, the five flags), count rewards, guides,
/// skins, weapons, prices, effects and effect use counts.
std::vector<StoredKeyUse> RowStoredKeys(const GameTables& t);
/// The templates and pictures the skin, weapon and effect rows name (an effect row of the dart mode also
/// its screen form).
std::vector<ResourceRef> WardrobeRefs(const GameTables& t);
/// Every resource path the tables name, and the second-hand objects the weapon factory creates.
std::vector<ResourceRef> ResourceRefs(const GameTables& t);
/// The object templates of the default items: skin 0's two bodies, weapons 0 and 40, effects 0 and 9
/// (rows a table lacks are left out).
std::vector<ResourceRef> DefaultItemTemplates(const GameTables& t);

} // namespace kest
