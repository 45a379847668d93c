#pragma once
// The diagram renderer: DOT text laid out by Graphviz's "dot" layout and rendered into memory in one
// of Graphviz's output formats. A renderer owns one Graphviz context; every rendering parses the
// text anew and frees its graph and layout before it returns. Graphviz's messages never reach the
// standard error stream: they are kept for the caller, who reports a failure once.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace codrovan {

class GraphvizRenderer {
  public:
    // What a renderer needs of the library: the layout and the output formats of the diagrams.
    static constexpr const char* kLayout = "dot";
    static constexpr const char* kFormats[] = {"png", "gif", "ps", "xdot"};

    // A renderer, or null when the library gives no context or lacks the layout or one of the
    // formats; `missing` (when given) then names what it lacks ("layout dot", "format png", ...).
    // The library reads its plugin folder (GVBINDIR, else its own) once per process; each call
    // checks the plugins anew.
    static std::unique_ptr<GraphvizRenderer> Create(std::vector<std::string>* missing = nullptr);
    ~GraphvizRenderer();
    GraphvizRenderer(const GraphvizRenderer&) = delete;
    GraphvizRenderer& operator=(const GraphvizRenderer&) = delete;

    // Lays out the UTF-8 DOT text and renders it in the format ("png", "gif", "ps", "xdot", or
    // any other the library offers) into `out`. False when the text does not parse, the layout
    // fails or the rendering gives nothing; Messages() then holds Graphviz's own text.
    bool Render(std::string_view dotText, const std::string& format, std::vector<std::uint8_t>& out);
    // The errors and warnings Graphviz gave during the last Render, as it wrote them.
    const std::string& Messages() const { return messages_; }

    // The library's version, e.g. "2.43.0".
    static std::string Version();

  private:
    struct Context;
    explicit GraphvizRenderer(std::unique_ptr<Context> context);
    std::unique_ptr<Context> context_;
    std::string messages_;
};

}  // namespace codrovan
