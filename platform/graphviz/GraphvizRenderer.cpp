#include "platform/graphviz/GraphvizRenderer.h"

#include <graphviz/gvc.h>

#include <cstdlib>
#include <string>

#include "platform/graphviz/GraphvizMessages.h"
#include "platform/graphviz/GraphvizRead.h"

namespace codrovan {

namespace {

bool HasPlugin(GVC_t* gvc, const char* kind, const char* name) {
    int count = 0;
    char** list = gvPluginList(gvc, kind, &count, nullptr);
    bool found = false;
    for (int i = 0; i < count; ++i) {
        if (list[i] != nullptr && std::string(list[i]) == name) found = true;
        std::free(list[i]);
    }
    std::free(list);
    return found;
}

void AppendUtf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Graphviz 2.43 turns a numeric character reference above U+FFFF into bytes that are no UTF-8
// (the text renderer then complains on the standard error stream and draws nothing), while it
// draws the same character written as UTF-8: such references are handed over as UTF-8.
std::string WithSupplementaryCharactersAsUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '&' && i + 2 < text.size() && text[i + 1] == '#') {
            const bool hex = text[i + 2] == 'x' || text[i + 2] == 'X';
            size_t j = i + (hex ? 3 : 2);
            std::uint32_t value = 0;
            size_t digits = 0;
            for (; j < text.size() && digits < 8; ++j, ++digits) {
                const char c = text[j];
                int digit = -1;
                if (c >= '0' && c <= '9')
                    digit = c - '0';
                else if (hex && c >= 'a' && c <= 'f')
                    digit = c - 'a' + 10;
                else if (hex && c >= 'A' && c <= 'F')
                    digit = c - 'A' + 10;
                if (digit < 0) break;
                value = value * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
            }
            if (digits > 0 && j < text.size() && text[j] == ';' && value > 0xFFFF && value <= 0x10FFFF) {
                AppendUtf8(out, value);
                i = j + 1;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

// The Graphviz context of the process, made on first use and freed at exit. Graphviz 2.43's text
// layout (the pango plugin) remembers the last font name it laid out as a pointer into the context
// that owned the text; once that context is freed, the next layout in any other context compares
// with freed memory. Renderers therefore share one context instead of owning one each.
struct ProcessContext {
    GVC_t* gvc = nullptr;
    ProcessContext() {
        std::string ignored;
        CaptureGraphvizMessages capture(ignored);
        gvc = gvContext();
    }
    ~ProcessContext() {
        if (gvc == nullptr) return;
        std::string ignored;
        CaptureGraphvizMessages capture(ignored);
        gvFreeContext(gvc);
    }
    static GVC_t* Get() {
        static ProcessContext context;
        return context.gvc;
    }
};

}  // namespace

struct GraphvizRenderer::Context {
    GVC_t* gvc = nullptr;
};

GraphvizRenderer::GraphvizRenderer(std::unique_ptr<Context> context) : context_(std::move(context)) {}

GraphvizRenderer::~GraphvizRenderer() = default;

std::unique_ptr<GraphvizRenderer> GraphvizRenderer::Create(std::vector<std::string>* missing) {
    std::string ignored;
    CaptureGraphvizMessages capture(ignored);
    auto context = std::make_unique<Context>();
    context->gvc = ProcessContext::Get();
    std::vector<std::string> lacking;
    if (context->gvc == nullptr) {
        lacking.push_back("context");
    } else {
        if (!HasPlugin(context->gvc, "layout", kLayout)) lacking.push_back(std::string("layout ") + kLayout);
        for (const char* format : kFormats) {
            if (!HasPlugin(context->gvc, "device", format))
                lacking.push_back(std::string("format ") + format);
        }
    }
    if (missing != nullptr) *missing = lacking;
    if (!lacking.empty()) return nullptr;
    return std::unique_ptr<GraphvizRenderer>(new GraphvizRenderer(std::move(context)));
}

bool GraphvizRenderer::Render(std::string_view dotText, const std::string& format,
                              std::vector<std::uint8_t>& out) {
    out.clear();
    messages_.clear();
    CaptureGraphvizMessages capture(messages_);
    const std::string text = WithSupplementaryCharactersAsUtf8(dotText);
    Agraph_t* graph = ReadGraphInTextOrder(text);
    if (graph == nullptr) {
        if (messages_.empty()) messages_ = "Error: the DOT text could not be read\n";
        return false;
    }
    bool ok = false;
    if (gvLayout(context_->gvc, graph, kLayout) == 0) {
        char* data = nullptr;
        unsigned int length = 0;
        if (gvRenderData(context_->gvc, graph, format.c_str(), &data, &length) == 0 && data != nullptr &&
            length > 0) {
            out.assign(reinterpret_cast<const std::uint8_t*>(data),
                       reinterpret_cast<const std::uint8_t*>(data) + length);
            ok = true;
        }
        if (data != nullptr) gvFreeRenderData(data);
        gvFreeLayout(context_->gvc, graph);
    }
    agclose(graph);
    if (!ok && messages_.empty()) messages_ = "Error: Graphviz gave no " + format + " output\n";
    return ok;
}

std::string GraphvizRenderer::Version() {
    GVC_t* gvc = ProcessContext::Get();
    const char* info = gvc != nullptr ? gvcVersion(gvc) : nullptr;
    return info != nullptr ? info : "";
}

}  // namespace codrovan
