// Overlay texts in every script. VTK's FreeType path draws one font file with
// no fallback, no shaping and no right-to-left order, so names in Arabic,
// Hebrew, Chinese, Korean or Japanese would come out blank or broken: such
// texts are drawn through Qt's text layout (font fallback, shaping, bidi)
// into the same kind of text image, and every other text stays on VTK's path.
#pragma once

#include <QtGlobal>

#include <vtkTextActor.h>

#include <array>
#include <string>

class vtkImageData;
class vtkTextProperty;

namespace qd::view {

// Whether VTK's FreeType path cannot draw the UTF-8 text with the property's
// font: a character the font lacks, or one of a script that needs shaping or
// runs right to left. Coverage is remembered per font and character.
bool needsQtText(vtkTextProperty* property, const std::string& utf8);

// Draws the UTF-8 text (lines split at '\n') with the property's font, size,
// bold, italic, colour, opacity, background, justifications and line spacing
// at `dpi`, through Qt, into `image` (RGBA, rows bottom-up, as VTK's text
// images) and gives its box relative to the anchor as VTK's text renderer
// does (x0, x1, y0, y1, inclusive). `image` may be null for the box alone.
// False without a Qt GUI application, for an empty text, a rotated one or one
// beyond 8192 pixels. GUI thread.
bool renderQtText(vtkTextProperty* property, const std::string& utf8, int dpi, vtkImageData* image,
                  int bbox[4]);

// Text images drawn through Qt so far (GUI thread).
quint64 qtTextRenders();

// A text actor that draws its text in any script: through VTK's FreeType path
// when the font covers it, through Qt otherwise.
class ScriptTextActor : public vtkTextActor
{
public:
    static ScriptTextActor* New();
    vtkTypeMacro(ScriptTextActor, vtkTextActor);

    // Whether the current text image was drawn through Qt.
    bool drawnByQt() const { return drawnByQt_; }

protected:
    ScriptTextActor() = default;
    ~ScriptTextActor() override = default;

    // What a text image depends on: the text, the font file and the drawn
    // properties at a DPI.
    struct TextKey
    {
        std::string text;
        std::string fontFile;
        std::array<double, 24> numbers{};
        bool operator==(const TextKey& o) const = default;
    };
    TextKey keyFor(vtkTextProperty* p, int dpi) const;

    bool RenderImage(vtkTextProperty* tprop, vtkViewport* viewport) override;
    bool GetImageBoundingBox(vtkTextProperty* tprop, vtkViewport* viewport, int bbox[4]) override;

    // Renders the actor's input with `tprop` at `dpi` into `image`, through
    // VTK or Qt, and remembers which.
    bool renderText(vtkTextProperty* tprop, int dpi, vtkImageData* image);

private:
    ScriptTextActor(const ScriptTextActor&) = delete;
    void operator=(const ScriptTextActor&) = delete;

    bool drawnByQt_ = false;
    // The last image drawn through Qt, kept while its key holds: VTK asks
    // for the image again after changes that do not alter it.
    TextKey qtKey_;
    vtkImageData* qtImage_ = nullptr;
    // The text and font of the last coverage decision, and the decision.
    std::string decidedText_;
    std::string decidedFont_;
    bool decidedQt_ = false;

    bool wantsQt(vtkTextProperty* tprop);
};

} // namespace qd::view
