/*
 * Compiles a JSON tree of objects into a flat Template and builds copies of it in the current
 * game's scene. Nodes are appended parents first, nested templates are copied in with their
 * indices shifted, and references are collected as selectors that get their node index once the
 * whole tree is known. Instantiation creates one object per node in that same order, then applies
 * the field values, which find their targets through the selectors, and activates the root last.
 * The first failure ends a compile, and its message travels out through the ParseContext.
 */
#include "engine/assets/template.h"

#include "engine/core/game.h"

namespace ke
{

// [SECTION] Compiler

class TemplateCompiler : public RefCollector
{
public:
    TemplateCompiler(Template& t, AssetLoader& loader, const std::string& file) : t_(t)
    {
        c_.loader = &loader;
        // Field parsers reach AddRef and CurrentRoot through this pointer.
        c_.refs = this;
        c_.file = file;
        t_.file_ = file;
    }

    bool Compile(const Json& j)
    {
        // The file's own root is node 0 and stays the current root for the whole compile, also
        // while the overrides of a nested instance are read.
        roots_.push_back(0);
        int root = CompileNode(j, -1);
        roots_.pop_back();
        // Selectors wait until here because a reference may name an object that comes later in the
        // file, and an override may still rename one.
        if (root != 0 || !c_.ok() || !ResolveSelectors()) return false;
        // A lone object gives depth 1, a root with a child and a grandchild gives 3. Templates
        // that nest this one use the number in FitsDepth.
        for (int l : levels_) t_.depth_ = std::max(t_.depth_, l);
        return true;
    }
    const std::string& error() const { return c_.error; }

    int AddRef(RefSelector sel) override
    {
        // The returned index is local to this template. When the template is nested in another,
        // the field values carry a selectorOffset that shifts it.
        t_.selectors_.push_back(std::move(sel));
        return int(t_.selectors_.size()) - 1;
    }
    int CurrentRoot() const override { return roots_.back(); }

private:
    int NewNode(int parent)
    {
        // Checked before anything is appended, so a refused node leaves no entry behind.
        if (!FitsDepth(parent, 1)) return -1;
        t_.nodes_.push_back({});
        t_.nodes_.back().parent = parent;
        t_.nodes_.back().where = Str(c_.file, ": ", c_.path.empty() ? "/" : c_.path);
        AddToTree(parent);
        return int(t_.nodes_.size()) - 1;
    }

    /// Records the last node made as a child of `parent` (-1 for the root).
    void AddToTree(int parent)
    {
        // children_ and levels_ run parallel to t_.nodes_, so this must run exactly once, straight
        // after each push there; the new node's index is taken from the size of t_.nodes_.
        children_.emplace_back();
        levels_.push_back(parent >= 0 ? levels_[size_t(parent)] + 1 : 1);
        if (parent >= 0) children_[size_t(parent)].push_back(int(t_.nodes_.size()) - 1);
    }

    /// Whether `levels` more levels of objects fit under `parent`: deeper trees are refused, since the
    /// scene walks its trees recursively.
    bool FitsDepth(int parent, int levels)
    {
        if ((parent >= 0 ? levels_[size_t(parent)] : 0) + levels <= kMaxTemplateDepth) return true;
        return c_.Fail(Str("objects nest deeper than ", kMaxTemplateDepth, " levels"));
    }

    /// Pose, name, active and layer keys shared by nodes, instances and overrides. Returns false when
    /// `key` is not one of them.
    bool NodeProperty(const std::string& key, const Json& v, TemplateNode& n, bool& ok)
    {
        // The scope covers only this call. For a key that is not handled here it is gone again
        // before the caller adds the key itself, so error paths do not show it twice.
        PathScope ps(c_, key);
        if (key == "name")
            ok = ParseField(v, n.name, c_);
        else if (key == "active")
            ok = ParseField(v, n.active, c_);
        else if (key == "position")
            ok = ParseField(v, n.position, c_);
        else if (key == "rotation")
            ok = ParseField(v, n.rotation, c_);
        else if (key == "scale")
        {
            // A plain number scales all axes alike: 2 gives (2, 2, 2). Other values go through the
            // vector parser.
            float uniform = 1;
            if (!v.is_number())
                ok = ParseField(v, n.scale, c_);
            else if ((ok = ParseCoordinate(v, uniform, c_)))
                n.scale = Vec3{1, 1, 1} * uniform;
        }
        else if (key == "layer")
            ok = ParseLayer(v, n.layer);
        else
            return false;
        return true;
    }

    bool ParseLayer(const Json& v, int& layer)
    {
        if (v.is_string())
        {
            // Names are looked up in the current game's scene at compile time, so without a
            // current game every layer name is refused while numbers still work.
            Game* g = Game::Current();
            int l = g ? g->scene.layers().NameToLayer(v.get<std::string>()) : -1;
            if (l < 0) return c_.Fail(Str("unknown layer \"", v.get<std::string>(), "\""));
            layer = l;
            return true;
        }
        if (!ParseField(v, layer, c_)) return false;
        if (layer < 0 || layer > 31) return c_.Fail("layer must be 0..31");
        return true;
    }

    int CompileNode(const Json& j, int parent)
    {
        // The comma supplies -1 as the result after the error is recorded; a plain false would
        // turn into 0, which is a valid node index.
        if (!j.is_object()) return c_.Fail(Str("expected an object node, got ", JsonTypeName(j))), -1;
        if (j.contains("template")) return CompileInstance(j, parent);
        // The node is addressed by index throughout, since compiling children grows the node list
        // and a kept reference could dangle.
        int index = NewNode(parent);
        if (index < 0) return -1;
        t_.nodes_[size_t(index)].name = "GameObject";
        for (auto& [key, v] : j.items())
        {
            bool ok = true;
            if (NodeProperty(key, v, t_.nodes_[size_t(index)], ok))
            {
                if (!ok) return -1;
            }
            else if (key == "components")
            {
                if (!CompileComponents(v, index)) return -1;
            }
            else if (key == "children")
            {
                if (!CompileChildren(v, index)) return -1;
            }
            else
            {
                PathScope ps(c_, key);
                return c_.Fail(Str("unknown key \"", key, "\"")), -1;
            }
        }
        return index;
    }

    bool CompileChildren(const Json& v, int parent)
    {
        PathScope ps(c_, "children");
        if (!v.is_array()) return c_.Fail("\"children\" must be an array");
        for (size_t i = 0; i < v.size(); ++i)
        {
            PathScope pi(c_, i);
            if (CompileNode(v[i], parent) < 0) return false;
        }
        return true;
    }

    bool CompileComponents(const Json& v, int node)
    {
        PathScope ps(c_, "components");
        if (!v.is_array()) return c_.Fail("\"components\" must be an array");
        for (size_t i = 0; i < v.size(); ++i)
        {
            PathScope pi(c_, i);
            const Json& cj = v[i];
            if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
                return c_.Fail("a component needs \"type\"");
            std::string typeName = cj["type"].get<std::string>();
            const ComponentType* type = ComponentRegistry::Global().Find(typeName);
            if (!type)
            {
                PathScope pt(c_, "type");
                return c_.Fail(Str("unknown component type \"", typeName, "\""));
            }
            // Register leaves create empty for abstract types and those without a default
            // constructor. Instantiate calls create unchecked, so such types have to be stopped
            // here.
            if (!type->create) return c_.Fail(Str("component type \"", typeName, "\" cannot be created"));
            TemplateComponent tc;
            tc.type = type;
            if (!ApplyComponentFields(cj, tc, true)) return false;
            auto& comps = t_.nodes_[size_t(node)].components;
            if (type->isTransform)
            {
                // One transform per object: a transform type replaces the default one.
                std::erase_if(comps, [](const TemplateComponent& x) { return x.type->isTransform; });
                // Placed first, so that Instantiate adds it before the object's other components.
                comps.insert(comps.begin(), std::move(tc));
            }
            else
                comps.push_back(std::move(tc));
        }
        return true;
    }

    /// Reads the fields of a component entry into `tc`, replacing values of the same field.
    bool ApplyComponentFields(const Json& cj, TemplateComponent& tc, bool hasTypeKey)
    {
        if (!cj.is_object()) return c_.Fail("expected an object of fields");
        for (auto& [key, value] : cj.items())
        {
            // The caller has already read "type" from a components entry. In an override it has no
            // special role and is looked up like other field names.
            if (hasTypeKey && key == "type") continue;
            PathScope pf(c_, key);
            if (key == "enabled")
            {
                if (!ParseField(value, tc.enabled, c_)) return false;
                continue;
            }
            const FieldInfo* f = tc.type->FindField(key);
            if (!f) return c_.Fail(Str("unknown field \"", key, "\" of ", tc.type->name));
            std::unique_ptr<FieldValue> fv = f->parse(value, c_);
            // The general message is used only when the parser recorded none, so a more precise
            // one is kept.
            if (!fv) return c_.ok() ? c_.Fail("bad value") : false;
            fv->info = f;
            // This is how an override displaces a value copied from the nested template. Comparing
            // addresses is enough, because both values point into the field table of the same
            // registered type.
            std::erase_if(tc.fields, [f](const std::unique_ptr<FieldValue>& x) { return x->info == f; });
            tc.fields.push_back(std::move(fv));
        }
        return true;
    }

    int CompileInstance(const Json& j, int parent)
    {
        const Json& pj = j["template"];
        std::string path;
        {
            PathScope ps(c_, "template");
            if (!ParseField(pj, path, c_)) return -1;
            std::string err;
            AssetHandle<Template> nested = c_.loader->TryLoad<Template>(path, err);
            if (!nested) return c_.Fail(err), -1;
            // The share kept here holds the nested template for as long as this one lives.
            t_.nested_.push_back(nested.shared());
        }
        // This refers to the template itself and not to the slot in nested_, so it stays valid
        // when children compiled below add further entries.
        const Template& src = *t_.nested_.back();
        // The whole nested tree is checked before any node is copied: under a parent at level 3, a
        // template of depth 4 reaches level 7.
        if (!FitsDepth(parent, src.depth())) return -1;
        // These are the shifts for everything copied. With 5 nodes and 2 selectors already
        // present, nested node 1 becomes node 6 and nested selector 0 becomes selector 2.
        int base = int(t_.nodes_.size());
        int selBase = int(t_.selectors_.size());
        for (const TemplateNode& n : src.nodes())
        {
            TemplateNode copy;
            copy.name = n.name;
            copy.active = n.active;
            copy.layer = n.layer;
            copy.position = n.position;
            copy.rotation = n.rotation;
            copy.scale = n.scale;
            copy.where = n.where;
            // Only the nested root has a negative parent. It is hung under the instance's parent,
            // which is itself -1 when the instance is the root of this file.
            copy.parent = n.parent < 0 ? parent : n.parent + base;
            for (const TemplateComponent& tc : n.components)
            {
                TemplateComponent cc;
                cc.type = tc.type;
                cc.enabled = tc.enabled;
                for (auto& fv : tc.fields)
                {
                    auto cl = fv->Clone();
                    // Added, not assigned, because a value that src itself took from a nested
                    // template already carries an offset: 3 there and a selBase of 2 give 5.
                    cl->selectorOffset += selBase;
                    cc.fields.push_back(std::move(cl));
                }
                copy.components.push_back(std::move(cc));
            }
            const int parentIndex = copy.parent;
            t_.nodes_.push_back(std::move(copy));
            AddToTree(parentIndex);
        }
        for (const RefSelector& s : src.selectors())
        {
            RefSelector cs = s;
            cs.rootNode += base;
            // A compiled template has all its selectors resolved, so these are skipped by
            // ResolveSelectors and keep their target even if an override renames it.
            if (cs.node >= 0) cs.node += base;
            t_.selectors_.push_back(std::move(cs));
        }
        // The instance's own keys come after the copy and act on its root, so they win over the
        // nested values. Components and children are added to the copied ones.
        for (auto& [key, v] : j.items())
        {
            bool ok = true;
            if (key == "template") continue;
            if (NodeProperty(key, v, t_.nodes_[size_t(base)], ok))
            {
                if (!ok) return -1;
            }
            else if (key == "overrides")
            {
                if (!ApplyOverrides(v, base)) return -1;
            }
            else if (key == "components")
            {
                if (!CompileComponents(v, base)) return -1;
            }
            else if (key == "children")
            {
                if (!CompileChildren(v, base)) return -1;
            }
            else
            {
                PathScope ps(c_, key);
                return c_.Fail(Str("unknown key \"", key, "\"")), -1;
            }
        }
        return base;
    }

    bool ApplyOverrides(const Json& v, int base)
    {
        PathScope ps(c_, "overrides");
        if (!v.is_object()) return c_.Fail("\"overrides\" must be an object keyed by path");
        for (auto& [path, ov] : v.items())
        {
            PathScope pp(c_, path);
            // The search starts at the instance's root and looks at its children. An empty path or
            // "." names that root itself.
            int node = FindNode(base, path);
            if (node < 0) return c_.Fail(Str("override path \"", path, "\" names no object of the template"));
            if (!ov.is_object()) return c_.Fail("an override must be an object");
            for (auto& [key, value] : ov.items())
            {
                bool ok = true;
                if (NodeProperty(key, value, t_.nodes_[size_t(node)], ok))
                {
                    if (!ok) return false;
                    continue;
                }
                PathScope pk(c_, key);
                std::string typeName = key;
                int ordinal = 0;
                if (!SplitOrdinal(typeName, ordinal)) return c_.Fail(Str("bad component \"", key, "\""));
                // The pointer leads into the node's component list and holds only while that list
                // is unchanged; reading fields does not touch it.
                TemplateComponent* tc = FindComponent(node, typeName, ordinal);
                if (!tc) return c_.Fail(Str("no component ", key, " on \"", path, "\" to override"));
                // Paths in override values are relative to the file that writes them.
                if (!ApplyComponentFields(value, *tc, false)) return false;
            }
        }
        return true;
    }

    TemplateComponent* FindComponent(int node, const std::string& typeName, int ordinal)
    {
        // Only components with the wanted name are counted, starting at 0: on an object with A, B,
        // A, ordinal 1 of A is the third component.
        int seen = 0;
        for (auto& tc : t_.nodes_[size_t(node)].components)
            if (tc.type->name == typeName && seen++ == ordinal) return &tc;
        return nullptr;
    }

    int FindNode(int from, std::string_view path) const
    {
        // Walks down one name at a time and gives -1 as soon as a part has no match. Among
        // siblings of the same name the first one added wins. Empty parts and "." are skipped, so
        // "./Arm//Hand" equals "Arm/Hand", while ".." is treated as an ordinary name.
        int n = from;
        while (!path.empty())
        {
            size_t slash = path.find('/');
            std::string_view part = path.substr(0, slash);
            path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
            if (part.empty() || part == ".") continue;
            int next = -1;
            for (int c : children_[size_t(n)])
                if (t_.nodes_[size_t(c)].name == part)
                {
                    next = c;
                    break;
                }
            if (next < 0) return -1;
            n = next;
        }
        return n;
    }

    bool ResolveSelectors()
    {
        for (RefSelector& s : t_.selectors_)
        {
            // Already resolved, as selectors copied from a nested template are.
            if (s.node >= 0) continue;
            s.node = FindNode(s.rootNode, s.path);
            if (s.node < 0)
            {
                // The context's path no longer leads to the reference at this point, so the
                // message takes the place from the selector.
                c_.error = Str(s.where, ": reference \"", s.path, "\" names no object of the template");
                return false;
            }
        }
        return true;
    }

    Template& t_;
    ParseContext c_;
    std::vector<int> roots_;
    // Child indices of each node, in the order they were added; FindNode searches these.
    std::vector<std::vector<int>> children_;
    std::vector<int> levels_; // of each node: 1 for the root, 2 for its children...
};

std::unique_ptr<Template> Template::FromJson(const Json& j, AssetLoader& loader, const std::string& file,
                                             std::string& error)
{
    // A failed compile discards this object whole, so the caller gets either a complete template
    // or null with the error set.
    auto t = std::make_unique<Template>();
    TemplateCompiler compiler(*t, loader, file);
    if (!compiler.Compile(j))
    {
        error = compiler.error();
        return nullptr;
    }
    return t;
}

std::unique_ptr<Template> Template::LoadAsset(const AssetSource& src, std::string& error)
{
    Json j;
    if (!ReadJsonAsset(src, j, error)) return nullptr;
    // The resource path serves as the file name in error messages and in each node's origin.
    return FromJson(j, src.loader, src.resourcePath, error);
}

// [SECTION] Instantiation

GameObject* Instantiate(const AssetHandle<Template>& handle, Transform* parent,
                        const InstantiateOptions& options)
{
    Game* game = Game::Current();
    if (!handle || !game) return nullptr;
    const Template& t = *handle;
    const auto& nodes = t.nodes();
    if (nodes.empty()) return nullptr;
    Scene& scene = game->scene;

    // Both lists are indexed like nodes, and comps[i] follows the order of the node's components,
    // which lets the second pass pair values with their targets.
    std::vector<GameObject*> objs(nodes.size(), nullptr);
    std::vector<std::vector<Component*>> comps(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        const TemplateNode& n = nodes[i];
        // A parent's index is lower than its children's, so its object already exists here.
        Transform* p = i == 0 ? parent : objs[size_t(n.parent)]->transform();
        std::string name = i == 0 && !options.keepName ? n.name + "(Clone)" : n.name;
        // The root waits inactive until every field is set, so Awake sees a complete tree.
        GameObject* go = scene.CreateObject(std::move(name), p, i == 0 ? false : n.active);
        go->SetLayer(n.layer);
        for (const TemplateComponent& tc : n.components)
        {
            std::unique_ptr<Component> c = tc.type->create();
            // Set before the object receives the component, so it is added in its final state.
            c->SetEnabled(tc.enabled);
            comps[i].push_back(go->AddComponent(std::move(c), tc.type->updateMask));
        }
        Transform* tr = go->transform();
        // The position option replaces the root's own position and, under a parent, is local to
        // that parent. Rotation and scale still come from the template.
        tr->SetLocalPosition(i == 0 && options.position && !parent ? *options.position : n.position);
        if (i == 0 && options.position && parent) tr->SetLocalPosition(*options.position);
        tr->SetLocalRotation(n.rotation);
        tr->SetLocalScale(n.scale);
        objs[i] = go;
    }
    // The final 0 is a default; the field values put their own selectorOffset in its place when
    // they apply.
    ResolveContext rc{objs, t.selectors(), 0};
    // A separate pass, because a field may refer to an object or component that is created later
    // than its own.
    for (size_t i = 0; i < nodes.size(); ++i)
        for (size_t k = 0; k < nodes[i].components.size(); ++k)
            for (auto& fv : nodes[i].components[k].fields) fv->Apply(comps[i][k], rc);
    // The root holds a share of the template from here on, so the caller's handle may go away.
    objs[0]->Retain(handle.shared());
    // A root marked inactive in the template stays inactive.
    if (nodes[0].active) objs[0]->SetActive(true);
    return objs[0];
}

GameObject* InstantiatePath(std::string_view resourcePath, Transform* parent,
                            const InstantiateOptions& options)
{
    Game* game = Game::Current();
    if (!game) return nullptr;
    AssetHandle<Template> h = game->Service<AssetLoader>().Load<Template>(resourcePath);
    return h ? Instantiate(h, parent, options) : nullptr;
}

// [SECTION] Reference resolution

GameObject* ResolveRefObject(HandleId placeholder, const ResolveContext& rc, const RefSelector** sel)
{
    // The placeholder counts within the template that wrote it, and the offset shifts it into the
    // merged list: index 1 with offset 2 reads selector 3.
    size_t index = size_t(placeholder.index) + size_t(rc.selectorOffset);
    if (index >= rc.selectors.size()) return nullptr;
    const RefSelector& s = rc.selectors[index];
    *sel = &s;
    // By now sel is set, so a caller can still report where the reference was written; it stays
    // untouched when the index is out of range.
    if (s.node < 0 || size_t(s.node) >= rc.nodes.size()) return nullptr;
    return rc.nodes[size_t(s.node)];
}

Object* ResolveRefComponent(GameObject* go, const RefSelector& sel,
                            const std::function<Object*(Object*)>& fits)
{
    int seen = 0;
    for (auto& c : go->components())
    {
        if (!sel.componentType.empty())
        {
            // Looks up the exact runtime type, so a component of a derived type does not answer to
            // its base's name, and an unregistered one is passed over.
            const ComponentType* t = ComponentRegistry::Global().Find(typeid(*c));
            if (!t || t->name != sel.componentType || seen++ != sel.componentOrdinal) continue;
        }
        // Without a component type in the selector, the first component that fits the field is
        // taken.
        if (Object* o = fits(c.get())) return o;
    }
    // A miss is logged and yields null, and the rest of the instantiation goes on.
    LogError(Str(sel.where, ": \"", sel.path, "\" has no ",
                 sel.componentType.empty() ? "component of the field's type" : sel.componentType));
    return nullptr;
}

} // namespace ke
