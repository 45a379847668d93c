"""Reads the code view's HTML copies with html5lib: no parse error but the missing DOCTYPE, the
comment's quote and markup stay text (no b element comes from it, no anchor points at it), and
mode 1 is pure ASCII.

    check-copy-html.py MODE0.html MODE1.html
"""
import sys

import html5lib

failures = []
for path in sys.argv[1:]:
    data = open(path, "rb").read()
    parser = html5lib.HTMLParser(namespaceHTMLElements=False)
    doc = parser.parse(data.decode("utf-8"))
    errors = [e for e in parser.errors if e[1] != "expected-doctype-but-got-start-tag"]
    if errors:
        failures.append("%s: %s" % (path, errors))
    hrefs = [a.get("href") for a in doc.iter("a")]
    if hrefs != ["http://www.example.org"]:
        failures.append("%s: anchors %s" % (path, hrefs))
    text = "".join(doc.find("body").itertext())
    if 'http://x"><b>' not in text:
        failures.append("%s: the comment's text is not kept" % path)
    bold = [b for b in doc.iter("b")]
    # Row 1 is bold; nothing else.
    if len(bold) != 1 or "Total" not in "".join(bold[0].itertext()):
        failures.append("%s: bold elements %d" % (path, len(bold)))
    if path.endswith("mode1.html") and any(c > 126 for c in data):
        failures.append("%s: mode 1 is not ASCII" % path)
print("\n".join(failures) if failures else "ok")
