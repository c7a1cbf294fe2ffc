// Registration of the UI component types and their template fields.
#include <mutex>

#include "engine/assets/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace ke
{

// These tables pair enum values with the names used for them in text. The specialisations stand
// above Register() because C++ requires them to be declared before the first use that would
// instantiate the general template. Renaming a string breaks templates that spell it, even though
// the code still compiles.
template <>
struct EnumNames<RenderMode>
{
    static constexpr std::pair<RenderMode, const char*> names[] = {
        {RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
        {RenderMode::ScreenSpaceCamera, "ScreenSpaceCamera"}};
};
template <>
struct EnumNames<CanvasScaler::ScaleMode>
{
    static constexpr std::pair<CanvasScaler::ScaleMode, const char*> names[] = {
        {CanvasScaler::ScaleMode::ConstantPixelSize, "ConstantPixelSize"},
        {CanvasScaler::ScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"}};
};
// Serves both the "type" and the "imageType" field of Image, which bind the same member.
template <>
struct EnumNames<Image::Type>
{
    static constexpr std::pair<Image::Type, const char*> names[] = {{Image::Type::Simple, "Simple"},
                                                                    {Image::Type::Filled, "Filled"}};
};
template <>
struct EnumNames<FillMethod>
{
    static constexpr std::pair<FillMethod, const char*> names[] = {
        {FillMethod::None, "None"},           {FillMethod::Horizontal, "Horizontal"},
        {FillMethod::Vertical, "Vertical"},   {FillMethod::Radial90, "Radial90"},
        {FillMethod::Radial180, "Radial180"}, {FillMethod::Radial360, "Radial360"}};
};
template <>
struct EnumNames<FontFace>
{
    static constexpr std::pair<FontFace, const char*> names[] = {
        {FontFace::Regular, "Regular"}, {FontFace::Bold, "Bold"}, {FontFace::Display, "Display"}};
};
template <>
struct EnumNames<Button::Transition>
{
    static constexpr std::pair<Button::Transition, const char*> names[] = {
        {Button::Transition::None, "None"},
        {Button::Transition::ColorTint, "ColorTint"},
        {Button::Transition::SpriteSwap, "SpriteSwap"}};
};
template <>
struct EnumNames<ScrollRect::MovementType>
{
    static constexpr std::pair<ScrollRect::MovementType, const char*> names[] = {
        {ScrollRect::MovementType::Unrestricted, "Unrestricted"},
        {ScrollRect::MovementType::Clamped, "Clamped"}};
};
template <>
struct EnumNames<GridLayoutGroup::Corner>
{
    static constexpr std::pair<GridLayoutGroup::Corner, const char*> names[] = {
        {GridLayoutGroup::Corner::UpperLeft, "UpperLeft"},
        {GridLayoutGroup::Corner::UpperRight, "UpperRight"},
        {GridLayoutGroup::Corner::LowerLeft, "LowerLeft"},
        {GridLayoutGroup::Corner::LowerRight, "LowerRight"}};
};
template <>
struct EnumNames<GridLayoutGroup::Axis>
{
    static constexpr std::pair<GridLayoutGroup::Axis, const char*> names[] = {
        {GridLayoutGroup::Axis::Horizontal, "Horizontal"}, {GridLayoutGroup::Axis::Vertical, "Vertical"}};
};
template <>
struct EnumNames<GridLayoutGroup::Constraint>
{
    static constexpr std::pair<GridLayoutGroup::Constraint, const char*> names[] = {
        {GridLayoutGroup::Constraint::Flexible, "Flexible"},
        {GridLayoutGroup::Constraint::FixedColumnCount, "FixedColumnCount"},
        {GridLayoutGroup::Constraint::FixedRowCount, "FixedRowCount"}};
};

namespace
{

// For a member inherited from a base, &T::color has the type of a pointer into that base. The cast
// turns it into a pointer into T, so that the builder for T is handed its own type. T has to be
// named by the caller, while B is deduced from the argument.
template <class T, class B>
void GraphicFields(B& b)
{
    b.Field("color", static_cast<Color T::*>(&T::color))
        .Field("raycastTarget", static_cast<bool T::*>(&T::raycastTarget));
}

// Shared by the row groups and the grid, with the same casts as in GraphicFields. Spacing is not
// included: rows bind it as a float, and the grid binds its own member.
template <class T, class B>
void LayoutFields(B& b)
{
    b.Field("padding", static_cast<RectOffset T::*>(&T::padding))
        .Field("childAlignment", static_cast<TextAnchor T::*>(&T::childAlignment));
}

// Unlike the two helpers above, which extend a builder they are given, this one also registers the
// type. T must have all the members named here, or the instantiation fails to compile.
template <class T>
void RowFields(const char* name)
{
    auto b = ComponentRegistry::Global().Register<T>(name);
    LayoutFields<T>(b);
    b.Field("spacing", static_cast<float T::*>(&T::spacing))
        .Field("childControlWidth", static_cast<bool T::*>(&T::childControlWidth))
        .Field("childControlHeight", static_cast<bool T::*>(&T::childControlHeight))
        .Field("reverseArrangement", static_cast<bool T::*>(&T::reverseArrangement));
}

// Field binds a data member directly, while Property passes the value through a setter. A value
// whose setter does more than store it belongs in Property, or that extra work is skipped when a
// template is applied. Runs once, through RegisterUiTypes.
void Register()
{
    ComponentRegistry& r = ComponentRegistry::Global();
    // All five values go through setters, the same route LayoutCanvas takes for pivot and size.
    r.Register<RectTransform>("RectTransform")
        .Property<Vec2>("anchorMin", [](RectTransform& t, const Vec2& v) { t.SetAnchorMin(v); })
        .Property<Vec2>("anchorMax", [](RectTransform& t, const Vec2& v) { t.SetAnchorMax(v); })
        .Property<Vec2>("pivot", [](RectTransform& t, const Vec2& v) { t.SetPivot(v); })
        .Property<Vec2>("sizeDelta", [](RectTransform& t, const Vec2& v) { t.SetSizeDelta(v); })
        .Property<Vec2>("anchoredPosition",
                        [](RectTransform& t, const Vec2& v) { t.SetAnchoredPosition(v); });

    // Plain fields are enough here: UiSystem reads planeDistance, overrideSorting and sortingOrder
    // afresh as it lays out and collects layers, and a changed order makes SyncPasses rebuild the
    // passes.
    r.Register<Canvas>("Canvas")
        .Field("renderMode", &Canvas::renderMode)
        .Field("worldCamera", &Canvas::worldCamera)
        .Field("planeDistance", &Canvas::planeDistance)
        .Field("overrideSorting", &Canvas::overrideSorting)
        .Field("sortingOrder", &Canvas::sortingOrder);
    // UiSystem looks for a scaler only on a root canvas, so these values have no effect on its
    // layout when set further down.
    r.Register<CanvasScaler>("CanvasScaler")
        .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Field("scaleFactor", &CanvasScaler::scaleFactor);
    // The layout walk reads `interactable`, the collecting walk reads `alpha` and
    // `blocksRaycasts`, and both honour `ignoreParentGroups`.
    r.Register<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    // Has no fields because the clip is taken from the rect of the object it sits on.
    r.Register<RectMask2D>("RectMask2D");

    // The builder is kept in a variable because GraphicFields takes it by reference and the fields
    // of Image itself are added to it afterwards.
    auto image = r.Register<Image>("Image");
    GraphicFields<Image>(image);
    // Only fillAmount goes through a setter; the others are written straight to their members.
    image.Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Field("imageType", &Image::type) // "type" in a template names the component
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect)
        .Property<float>("fillAmount", [](Image& i, const float& v) { i.SetFillAmount(v); });

    auto text = r.Register<Text>("Text");
    GraphicFields<Text>(text);
    text.Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("fontStyle", &Text::fontStyle)
        .Field("alignment", &Text::alignment)
        .Field("wrap", &Text::wrap)
        .Field("truncate", &Text::truncate)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("supportRichText", &Text::supportRichText);
    // Does not go through GraphicFields, so a template cannot set `color` or `raycastTarget` on
    // it, only these two values.
    r.Register<Outline>("Outline")
        .Field("effectColor", &Outline::effectColor)
        .Field("effectDistance", &Outline::effectDistance);

    // This `interactable` is the button's own switch. The state inherited from canvas groups is
    // separate and reaches the button through RefreshLook on each layout pass.
    r.Register<Button>("Button")
        .Property<bool>("interactable", [](Button& b, const bool& v) { b.SetInteractable(v); })
        .Field("transition", &Button::transition)
        .Field("targetGraphic", &Button::targetGraphic)
        .Field("colors", &Button::colors)
        .Field("spriteState", &Button::spriteState)
        .Field("pressedScale", &Button::pressedScale);
    // Registered by name alone, with no field for a template to set.
    r.Register<EventTrigger>("EventTrigger");

    r.Register<ScrollRect>("ScrollRect")
        .Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate);

    // Both directions have the same fields and differ here only in type and name.
    RowFields<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    RowFields<VerticalLayoutGroup>("VerticalLayoutGroup");
    // Registered by hand, since the grid lacks the child control and reverse fields that RowFields
    // binds.
    auto grid = r.Register<GridLayoutGroup>("GridLayoutGroup");
    LayoutFields<GridLayoutGroup>(grid);
    grid.Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("startCorner", &GridLayoutGroup::startCorner)
        .Field("startAxis", &GridLayoutGroup::startAxis)
        .Field("constraint", &GridLayoutGroup::constraint)
        .Field("constraintCount", &GridLayoutGroup::constraintCount);
}

} // namespace

// Callers that arrive while another thread is registering wait for it, so the types are in place
// whenever this returns. Should Register throw, the flag stays unset and the next call runs it
// again.
void RegisterUiTypes()
{
    static std::once_flag once;
    std::call_once(once, Register);
}

} // namespace ke
