/*
 * Declares the interface pictures as data and puts them in a fixed order. Small factories bind the
 * parameters of a PictureArt function into a Draw closure, and plain(), masked() and sharing()
 * combine that closure with a name, a size and the mask relation. build() gathers the declarations
 * by name and takes them out again in the order of QUILLMAR_INTERFACE_PICTURES, so the table and
 * that list must name the same set. Nothing is painted here: the closures run later, when a
 * picture is rendered.
 */
#include "gui/ui/resources/PictureCatalogue.h"

#include "gui/ui/resources/PictureArt.h"
#include "gui/ui/resources/PictureNames.h"

#include <QHash>
#include <QPainter>

#include <optional>

using namespace PictureArt;

namespace {

using Draw = std::function<void(QPainter&, const QSizeF&)>;

// Sizes are in logical pixels and shared by whole families, so the up, down and disabled forms of
// one button are equally large and can replace each other in place.
const QSize StripButton(31, 22);
const QSize SearchCap(24, 22);
const QSize SearchCap24(26, 24);
const QSize ToolbarIcon(32, 32);
const QSize CanvasButton(36, 24);
// Caps and faces must keep the same height: both draw their edge lines half a pixel inside the top
// and bottom, and the lines meet just when the heights agree.
const QSize BarCap(4, 19);
const QSize BarFace(31, 19);
const QSize PageIcon(48, 48);

// The closure is kept in the catalogue long after this call returns, so it captures the glyph and
// state by value; a reference would dangle. No colour is passed on, so buttonFace uses its default
// face.
Draw face(Glyph g, ButtonState state)
{
    return [=](QPainter& p, const QSizeF& s) { buttonFace(p, s, g, state); };
}

// The size arrives when the closure is run, from the entry it belongs to. That lets one factory
// serve both the 32 pixel toolbar icons and the 48 pixel page icons.
Draw tool(Glyph g)
{
    return [=](QPainter& p, const QSizeF& s) { toolIcon(p, s, g); };
}

// The default ink repeats the numbers of the Ink constant in the drawing code, so a change of tone
// has to be made in both places. The accent colour is not a parameter here; bareIcon picks it from
// the glyph.
Draw bare(Glyph g, const QColor& ink = QColor(58, 63, 71))
{
    return [=](QPainter& p, const QSizeF& s) { bareIcon(p, s, g, ink); };
}

// The side alone decides the field's outline; the menu and clear forms just add marks inside it.
// That is why SF_Left_w can borrow the mask made from SF_Left.
Draw searchEnd(SearchEnd end)
{
    return [=](QPainter& p, const QSizeF& s) { searchFieldEnd(p, s, end); };
}

// Caps carry no glyph and have no disabled form, so a flag is enough where the faces need a
// ButtonState.
Draw barCap(CapSide side, bool down)
{
    return [=](QPainter& p, const QSizeF& s) { bottomBarCap(p, s, side, down); };
}

Draw barFace(Glyph g, ButtonState state)
{
    return [=](QPainter& p, const QSizeF& s) { bottomBarFace(p, s, g, state); };
}

// The Off form adds a stroke across the arrows, which changes the outline. It therefore declares a
// mask of its own instead of sharing the one of the Linked form.
Draw sync(SyncState state)
{
    return [=](QPainter& p, const QSizeF& s) { syncArrows(p, s, state); };
}

// One declaration: a picture and, when its outline makes a mask, that mask.
struct Declared
{
    // The picture's own mask field can name a mask even when the optional below is empty: that is
    // the case for a picture made by sharing().
    PictureEntry picture;
    // Set just when this declaration also creates the mask entry.
    std::optional<PictureEntry> mask;
};

// Both relation fields stay empty, so maskOf() and outlineOf() answer with an empty string for
// such a picture.
Declared plain(const char* name, QSize size, Draw draw)
{
    return { { QString::fromLatin1(name), size, std::move(draw), QString(), QString() }, std::nullopt };
}

// A masked picture whose outline is its mask: the mask comes with it, of the same size.
Declared masked(const char* name, QSize size, Draw draw, const char* mask)
{
    // Each name is used in both entries, crosswise. For SF_Left the picture gets SF_Left_Mask as
    // its mask, and the entry SF_Left_Mask gets SF_Left as its outlineOf.
    const QString pictureName = QString::fromLatin1(name);
    const QString maskName = QString::fromLatin1(mask);
    // The mask's Draw stays empty on purpose: InterfacePictures::picture() tests it to choose
    // between drawing and outlining. The equal size is required too, since outline() asserts it.
    return { { pictureName, size, std::move(draw), maskName, QString() },
             PictureEntry { maskName, size, Draw(), QString(), pictureName } };
}

// A masked picture that borrows the mask of another picture of its shape.
Declared sharing(const char* name, QSize size, Draw draw, const char* mask)
{
    // Names the mask without creating it, so another row must bring that mask through masked().
    // The rows may come in either order: SF_Right_x stands before SF_Right, which creates the mask
    // both use.
    return { { QString::fromLatin1(name), size, std::move(draw), QString::fromLatin1(mask), QString() }, std::nullopt };
}

// The order of rows has no effect on the result, because build() sorts by the accessor list. A new
// picture needs a row here and its name in that list, and a masked() row needs two names there,
// the picture's and the mask's. Names must be unique, as a later row would replace an earlier one
// in the hash.
QList<Declared> declarations()
{
    // Short names for the table. A toggle's second state is drawn with the pressed face:
    // lock_closed is Up while lock_open is Down, and to_do_down changes the glyph as well as the
    // face.
    const auto Up = ButtonState::Up;
    const auto Down = ButtonState::Down;
    // This is the disabled button, not SyncState::Off, which the table writes out in full.
    const auto Off = ButtonState::Disabled;
    // clang-format off
    return {
        plain("flag_up", StripButton, face(Glyph::Flag, Up)),
        plain("flag_down", StripButton, face(Glyph::Flag, Down)),
        plain("lock_closed", StripButton, face(Glyph::LockClosed, Up)),
        plain("lock_open", StripButton, face(Glyph::LockOpen, Down)),
        plain("lock_closed_dis", StripButton, face(Glyph::LockClosed, Off)),
        plain("lock_open_dis", StripButton, face(Glyph::LockOpen, Off)),
        masked("SF_Left", SearchCap, searchEnd(SearchEnd::Left), "SF_Left_Mask"),
        sharing("SF_Right_x", SearchCap, searchEnd(SearchEnd::RightWithClear), "SF_Right_Mask"),
        masked("SF_Right", SearchCap, searchEnd(SearchEnd::Right), "SF_Right_Mask"),
        sharing("SF_Left_w", SearchCap, searchEnd(SearchEnd::LeftWithMenu), "SF_Left_Mask"),
        plain("SF_Back", QSize(3, 22), [](QPainter& p, const QSizeF& s) { searchFieldMiddle(p, s); }),
        masked("DropDownThumb", QSize(17, 18), [](QPainter& p, const QSizeF& s) { dropDownThumb(p, s); }, "DropDownThumb_Mask"),
        plain("slider_bar", QSize(177, 6), [](QPainter& p, const QSizeF& s) { sliderTrack(p, s); }),
        plain("slider_thumb", QSize(17, 19), [](QPainter& p, const QSizeF& s) { sliderThumb(p, s, true); }),
        plain("slider_thumb_gray", QSize(17, 19), [](QPainter& p, const QSizeF& s) { sliderThumb(p, s, false); }),
        plain("thumb_bar", QSize(17, 6), [](QPainter& p, const QSizeF& s) { sliderTrack(p, s); }),
        plain("back_button_down", StripButton, face(Glyph::ArrowLeft, Down)),
        plain("back_button_dis", StripButton, face(Glyph::ArrowLeft, Off)),
        plain("back_button_up", StripButton, face(Glyph::ArrowLeft, Up)),
        plain("fwd_button_up", StripButton, face(Glyph::ArrowRight, Up)),
        plain("fwd_button_down", StripButton, face(Glyph::ArrowRight, Down)),
        plain("fwd_button_dis", StripButton, face(Glyph::ArrowRight, Off)),
        plain("to_do_up", StripButton, face(Glyph::Checklist, Up)),
        plain("to_do_down", StripButton, face(Glyph::ChecklistDone, Down)),
        plain("to_do_up_dis", StripButton, face(Glyph::Checklist, Off)),
        plain("to_do_down_dis", StripButton, face(Glyph::ChecklistDone, Off)),
        masked("SF_Right_24", SearchCap24, searchEnd(SearchEnd::Right), "SF_Right_24_Mask"),
        sharing("SF_Right_X_24", SearchCap24, searchEnd(SearchEnd::RightWithClear), "SF_Right_24_Mask"),
        sharing("SF_Left_w_24", SearchCap24, searchEnd(SearchEnd::LeftWithMenu), "SF_Left_24_Mask"),
        masked("SF_Left_24", SearchCap24, searchEnd(SearchEnd::Left), "SF_Left_24_Mask"),
        plain("topBackDrop", QSize(7, 71), [](QPainter& p, const QSizeF& s) { backdrop(p, s, QColor(236, 239, 244), QColor(200, 206, 216)); }),
        masked("attach_mac", ToolbarIcon, tool(Glyph::Paperclip), "attach_mask_mac"),
        masked("stamp_mac", ToolbarIcon, tool(Glyph::Stamp), "stamp_mask_mac"),
        masked("style_mac", ToolbarIcon, tool(Glyph::Style), "style_mask_mac"),
        masked("todo_closed_mac", ToolbarIcon, tool(Glyph::ChecklistDone), "todo_closed_mask_mac"),
        masked("todo_open_mac", ToolbarIcon, tool(Glyph::Checklist), "todo_open_mask_mac"),
        masked("print_mac", ToolbarIcon, tool(Glyph::Printer), "print_mask_mac"),
        masked("save_mac", ToolbarIcon, tool(Glyph::Disk), "save_mask_mac"),
        plain("FwdBtnIcon", QSize(24, 24), bare(Glyph::ArrowRight)),
        plain("BackBtnIcon", QSize(24, 24), bare(Glyph::ArrowLeft)),
        plain("HomeBtnIcon", QSize(24, 24), bare(Glyph::Home)),
        masked("flagIconForPreview", QSize(12, 12), bare(Glyph::Flag), "flagIconForPreviewMask"),
        masked("lockIconForPreview", QSize(9, 12), bare(Glyph::LockClosed), "lockIconForPreviewMask"),
        plain("CautionSignYellow", QSize(48, 48), [](QPainter& p, const QSizeF& s) { cautionSign(p, s); }),
        plain("redCircle", QSize(14, 14), [](QPainter& p, const QSizeF& s) { signalDot(p, s, QColor(214, 48, 40)); }),
        plain("yellowCircle", QSize(14, 14), [](QPainter& p, const QSizeF& s) { signalDot(p, s, QColor(238, 190, 30)); }),
        plain("knob", QSize(16, 7), [](QPainter& p, const QSizeF& s) { knob(p, s); }),
        plain("up_triangle", QSize(11, 8), [](QPainter& p, const QSizeF& s) { triangle(p, s, true); }),
        plain("down_triangle", QSize(11, 8), [](QPainter& p, const QSizeF& s) { triangle(p, s, false); }),
        plain("flag_icon", QSize(12, 12), bare(Glyph::Flag)),
        plain("locked_icon", QSize(12, 12), bare(Glyph::LockClosed)),
        masked("small_paperclip", QSize(16, 16), bare(Glyph::Paperclip), "small_paperclip_mask"),
        plain("plus_sign", QSize(12, 12), bare(Glyph::Plus)),
        plain("minus_sign", QSize(12, 12), bare(Glyph::Minus)),
        plain("SplashPictureQuillmar", QSize(436, 245), [](QPainter& p, const QSizeF& s) { splash(p, s); }),
        masked("dropdownarrows", QSize(5, 11), [](QPainter& p, const QSizeF& s) { dropDownArrows(p, s); }, "dropdownarrowsmask"),
        masked("todoarrows", QSize(16, 16), sync(SyncState::Linked), "todoarrowsmask"),
        plain("todoarrowsbroken", QSize(16, 16), sync(SyncState::Broken)),
        masked("todoarrowsnot", QSize(16, 16), sync(SyncState::Off), "todoarrowsnot_mask"),
        plain("TB_Copy_Button_Down", CanvasButton, face(Glyph::Copy, Down)),
        plain("TB_Copy_Button_Gray", CanvasButton, face(Glyph::Copy, Off)),
        plain("TB_EMail_Button_Gray", CanvasButton, face(Glyph::Envelope, Off)),
        plain("TB_New_Button_Up", CanvasButton, face(Glyph::NewPage, Up)),
        plain("TB_New_Button_Down", CanvasButton, face(Glyph::NewPage, Down)),
        plain("TB_EMail_Button_Up", CanvasButton, face(Glyph::Envelope, Up)),
        plain("TB_EMail_Button_Down", CanvasButton, face(Glyph::Envelope, Down)),
        plain("TB_Copy_Button_Up", CanvasButton, face(Glyph::Copy, Up)),
        masked("abook_copy", QSize(24, 24), bare(Glyph::Copy), "abook_copy_mask"),
        masked("abook_email", QSize(24, 24), bare(Glyph::Envelope), "abook_email_mask"),
        masked("abook_new", QSize(24, 24), bare(Glyph::NewPage), "abook_new_mask"),
        masked("new_mac", ToolbarIcon, tool(Glyph::NewPage), "new_mask_mac"),
        masked("font_mac", ToolbarIcon, tool(Glyph::Font), "font_mask_mac"),
        masked("bullets_mac", ToolbarIcon, tool(Glyph::Bullets), "bullets_mask_mac"),
        masked("color_mac", ToolbarIcon, tool(Glyph::Palette), "color_mask_mac"),
        masked("spelling_mac", ToolbarIcon, tool(Glyph::Spelling), "spelling_mask_mac"),
        plain("bbar_edit_disabled", BarFace, barFace(Glyph::Pencil, Off)),
        plain("bbar_edit_enabled", BarFace, barFace(Glyph::Pencil, Up)),
        plain("bbar_left", BarCap, barCap(CapSide::Left, false)),
        plain("bbar_new_enabled", BarFace, barFace(Glyph::NewPage, Up)),
        plain("bbar_new_disabled", BarFace, barFace(Glyph::NewPage, Off)),
        plain("bbar_print_disabled", BarFace, barFace(Glyph::Printer, Off)),
        plain("bbar_print_enabled", BarFace, barFace(Glyph::Printer, Up)),
        plain("bbar_right", BarCap, barCap(CapSide::Right, false)),
        plain("bbar_save_diabled", BarFace, barFace(Glyph::Disk, Off)),
        plain("bbar_save_enabled", BarFace, barFace(Glyph::Disk, Up)),
        plain("bbar_left_down", BarCap, barCap(CapSide::Left, true)),
        plain("bbar_edit_enabled_down", BarFace, barFace(Glyph::Pencil, Down)),
        plain("bbar_new_enabled_down", BarFace, barFace(Glyph::NewPage, Down)),
        plain("bbar_print_enabled_down", BarFace, barFace(Glyph::Printer, Down)),
        plain("bbar_save_enabled_down", BarFace, barFace(Glyph::Disk, Down)),
        plain("bbar_right_down", BarCap, barCap(CapSide::Right, true)),
        plain("show_all_up", ToolbarIcon, tool(Glyph::Grid)),
        plain("arrow_button_left_up", ToolbarIcon, tool(Glyph::ArrowLeft)),
        plain("arrow_button_right_up", ToolbarIcon, tool(Glyph::ArrowRight)),
        plain("Prefs_btn_search", PageIcon, tool(Glyph::Magnifier)),
        plain("Prefs_btn_startup", PageIcon, tool(Glyph::Power)),
        plain("Prefs_btn_window", PageIcon, tool(Glyph::Window)),
        plain("Prefs_btn_history", PageIcon, tool(Glyph::Clock)),
        plain("Prefs_btn_folders", PageIcon, tool(Glyph::Folder)),
        plain("Prefs_btn_todos", PageIcon, tool(Glyph::ChecklistDone)),
        plain("Prefs_btn_theme", PageIcon, tool(Glyph::Palette)),
        plain("prefs_top_bar", QSize(372, 40), [](QPainter& p, const QSizeF& s) { backdrop(p, s, QColor(236, 239, 244), QColor(200, 206, 216)); }),
    };
    // clang-format on
}

// The pictures in the order of their accessors.
QList<PictureEntry> build()
{
    // Keyed by name because the table's order differs from the accessors' order.
    QHash<QString, PictureEntry> byName;
    for (Declared& declared : declarations()) {
        // A masked() row yields two catalogue entries; plain() and sharing() rows yield one.
        if (declared.mask) {
            byName.insert(declared.mask->name, std::move(*declared.mask));
        }
        byName.insert(declared.picture.name, std::move(declared.picture));
    }
    QList<PictureEntry> catalogue;
// For each listed name this checks that a row exists and moves its entry to the end of the
// catalogue. Since take() removes the entry, a name listed twice would fail the check the second
// time. With assertions compiled out, a name without a row gives a default entry with an empty
// name.
#define QUILLMAR_PICTURE_IN_ORDER(name)                                                                                \
    Q_ASSERT(byName.contains(QStringLiteral(#name)));                                                                  \
    catalogue.append(byName.take(QStringLiteral(#name)));
    // Whatever remains in the hash after this was declared in the table but is not in the list,
    // which the assertion that follows reports.
    QUILLMAR_INTERFACE_PICTURES(QUILLMAR_PICTURE_IN_ORDER)
#undef QUILLMAR_PICTURE_IN_ORDER
    Q_ASSERT(byName.isEmpty());
    return catalogue;
}

} // namespace

// Built on the first call and constant afterwards. Callers may keep pointers to the entries, as
// the name index in InterfacePictures does.
const QList<PictureEntry>& pictureCatalogue()
{
    static const QList<PictureEntry> catalogue = build();
    return catalogue;
}
