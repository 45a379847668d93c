#!/usr/bin/env python3
"""Fills the generated part of api1.txt, the built-in table of Windows API functions as Visual Basic
Declare statements, from the MinGW-w64 project's Windows headers and import libraries.

    readers/binaries/data/generate_api.py [--headers DIR] [--libs DIR]

Run by hand (then embed_api.py); the build and the tests use only the committed output. It needs
Debian's packages mingw-w64-i686-dev (headers and 32-bit import libraries), binutils-mingw-w64-i686
(i686-w64-mingw32-nm) and gcc (to preprocess the headers).

Source and licence: MinGW-w64 10.0.0 as packaged by Debian. The headers
(/usr/share/mingw-w64/include, mingw-w64-headers/include) are in the public domain; the import
libraries (/usr/i686-w64-mingw32/lib/lib*.a, built from mingw-w64-crt/lib32/*.def) are under the
Zope Public License 2.1. Only facts are taken from them: which entry points each DLL exports, the
size of their stack arguments, and the types and names of the parameters of the prototypes. The
output's header comment says the same.

The rows above the marker line of api1.txt were written by hand and stay as they are; every line
below it is rewritten. A row is written for each export of the DLLs below whose prototype the headers
give and whose C types all have a Visual Basic form, and whose argument bytes agree with the
import library's; an export already in a hand-written row keeps that row. The C types map as the
hand-written rows have them, in their 32-bit forms: 32-bit integers, handles, enums and callbacks
ByVal As Long; 16-bit integers As Integer; 8-bit As Byte; 64-bit integers As Currency; DATE As
Date; a POINT or SIZE passed by value as its two Longs; an ANSI string ByVal As String, a wide
string ByVal As Long; a pointer to an integer, a structure or a Variant ByRef as that type; an
untyped pointer or a BYTE buffer As Any; an interface, an item ID list or a safe array ByVal As
Long. An "A" or "W" entry point whose other variant is
also exported gets the name without the suffix as its VB name, as the hand-written rows do.
"""
import argparse
import collections
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
MARKER = "Generated from the MinGW-w64 headers and import libraries by generate_api.py; do not edit below."

# The DLLs whose exports become rows, with their import library. A DLL is written without its
# extension, so that its rows are found whether a Lib clause names "shell32" or "shell32.dll"; the
# hand-written rows of shell32, comdlg32, winmm and version keep the ".dll" they have.
DLLS = [
    ("kernel32", "kernel32"), ("user32", "user32"), ("gdi32", "gdi32"), ("advapi32", "advapi32"),
    ("shell32", "shell32"), ("comctl32", "comctl32"), ("comdlg32", "comdlg32"),
    ("winmm", "winmm"), ("ole32", "ole32"), ("oleaut32", "oleaut32"), ("winspool.drv", "winspool"),
    ("version", "version"), ("ws2_32", "ws2_32"), ("wsock32", "wsock32"), ("wininet", "wininet"),
    ("shlwapi", "shlwapi"), ("psapi", "psapi"), ("ntdll", "ntdll"), ("imm32", "imm32"),
    ("msimg32", "msimg32"), ("uxtheme", "uxtheme"), ("crypt32", "crypt32"), ("wintrust", "wintrust"),
    ("netapi32", "netapi32"), ("pdh", "pdh"), ("msvfw32", "msvfw32"), ("imagehlp", "imagehlp"),
    ("oledlg", "oledlg"), ("olepro32", "olepro32"), ("wtsapi32", "wtsapi32"),
    ("userenv", "userenv"), ("iphlpapi", "iphlpapi"), ("urlmon", "urlmon"), ("mpr", "mpr"),
    ("setupapi", "setupapi"), ("dbghelp", "dbghelp"), ("secur32", "secur32"), ("rasapi32", "rasapi32"),
    ("winhttp", "winhttp"), ("powrprof", "powrprof"), ("msacm32", "msacm32"), ("avifil32", "avifil32"),
    ("dwmapi", "dwmapi"), ("shfolder", "shfolder"), ("ktmw32", "ktmw32"), ("bcrypt", "bcrypt"), ("ncrypt", "ncrypt"), ("security", "security"), ("hhctrl.ocx", "htmlhelp"),
]

HEADERS = """windows.h commctrl.h commdlg.h shellapi.h shlobj.h shlwapi.h mmsystem.h winspool.h winsock2.h
ws2tcpip.h wininet.h psapi.h imm.h uxtheme.h vssym32.h tlhelp32.h ole2.h olectl.h oleauto.h oledlg.h
winver.h wincrypt.h wintrust.h softpub.h winternl.h lm.h pdh.h vfw.h imagehlp.h sfc.h wtsapi32.h
userenv.h iphlpapi.h urlmon.h winnetwk.h setupapi.h secext.h security.h ras.h winhttp.h powrprof.h
msacm.h dwmapi.h shfolder.h ktmw32.h htmlhelp.h ntsecapi.h bcrypt.h ncrypt.h sspi.h sddl.h aclapi.h
mscat.h""".split()

# What the preprocessor of the 32-bit MinGW-w64 compiler defines, so that the host's gcc reads the
# headers as that compiler does.
DEFINES = ["_WIN32", "WIN32", "__MINGW32__", "_X86_=1", "__i386__", "__i386", "i386", "__GNUC__=12",
           "__GNUC_MINOR__=0", "__SIZEOF_POINTER__=4", "__SIZEOF_LONG__=4", "WINVER=0x0A00",
           "_WIN32_WINNT=0x0A00", "_WIN32_IE=0x0A00", "NTDDI_VERSION=0x0A000000", "SECURITY_WIN32",
           "__INT_MAX__=2147483647", "__LONG_MAX__=2147483647L", "__SCHAR_MAX__=127",
           "__SHRT_MAX__=32767", "__LONG_LONG_MAX__=9223372036854775807LL", "__CHAR_BIT__=8"]

VB_WORDS = set(w.lower() for w in """Access Alias And Any Append As Base Binary Boolean ByRef Byte ByVal Call
Case CBool CByte CCur CDate CDbl CDec CInt CLng CSng CStr CVar Close Compare Const Currency Date Decimal
Declare DefBool Dim Do Double Each Else ElseIf Empty End Enum Eqv Erase Error Event Exit Explicit False
For Friend Function Get Global GoSub GoTo If Imp Implements In Input Integer Is Let Lib Like Line Lock
Long Loop LSet Me Mod Module Name New Next Not Nothing Null Object On Open Option Optional Or Output
ParamArray Preserve Print Private Property Public Put Random Read ReDim Rem Resume Return RSet Seek
Select Set Shared Single Spc Static Step Stop String Sub Tab Text Then To True Type TypeOf Unlock Until
Variant Wend While Width With Write Xor Len Attribute""".split())

# Structures with their usual Visual Basic names.
STRUCT_NAMES = {"POINT": "POINTAPI", "IID": "GUID", "CLSID": "GUID", "VARIANTARG": "Variant",
                "VARIANT": "Variant", "DECIMAL": "Variant"}
# Small structures passed by value, as the Long fields a Declare passes in their place.
BY_VALUE_PAIRS = {"tagPOINT": ("x", "y"), "_POINTL": ("x", "y"), "tagSIZE": ("cx", "cy"),
                  "_POINTS": None}
# Structures that code passes on as the pointers it was given, never filling them: an item ID list,
# a safe array.
OPAQUE_STRUCTS = {"_ITEMIDLIST", "tagSAFEARRAY"}
# Four-byte structures passed by value, which a Declare passes as one Long.
BY_VALUE_LONGS = {"_BLENDFUNCTION", "in_addr"}

TOKEN = re.compile(r'[A-Za-z_]\w*|0[xX][0-9A-Fa-f]+\w*|\d+\w*|"(?:\\.|[^"\\])*"|\'(?:\\.|[^\'\\])*\'|\.\.\.|->|<<|>>|\S')
QUALIFIERS = {"const", "volatile", "signed", "struct", "union", "enum", "__restrict", "restrict", "register",
              "__unaligned", "__ptr32", "__ptr64", "__w64", "__extension__", "extern", "static", "inline",
              "__inline", "__inline__", "__forceinline", "__cdecl", "__stdcall", "__fastcall", "_cdecl",
              "__thiscall", "__MINGW_EXTENSION"}
BASE_WORDS = {"__builtin_va_list", "void", "char", "short", "int", "long", "float", "double", "unsigned", "signed", "_Bool",
              "__int8", "__int16", "__int32", "__int64", "wchar_t", "__wchar_t"}


def preprocess(headers_dir):
    source = "".join("#include <%s>\n" % h for h in HEADERS)
    gcc_include = subprocess.run(["gcc", "-print-file-name=include"], capture_output=True, text=True,
                                 check=True).stdout.strip()
    command = ["gcc", "-E", "-P", "-nostdinc", "-undef", "-I", headers_dir, "-I", gcc_include, "-x", "c", "-"]
    command += ["-D" + d for d in DEFINES]
    return subprocess.run(command, input=source, capture_output=True, text=True, check=True).stdout


def strip_attributes(tokens):
    """Drops __attribute__((...)), __declspec(...) and __asm__(...) with their parentheses."""
    out = []
    i = 0
    while i < len(tokens):
        t = tokens[i]
        if t in ("__attribute__", "__declspec", "__asm__", "__asm", "asm", "__pragma", "_Pragma") and \
                i + 1 < len(tokens) and tokens[i + 1] == "(":
            depth = 0
            i += 1
            while i < len(tokens):
                depth += {"(": 1, ")": -1}.get(tokens[i], 0)
                i += 1
                if depth == 0:
                    break
            continue
        out.append(t)
        i += 1
    return out


def statements(text):
    """Top-level declarations as token lists; the bodies of inline functions are skipped."""
    # Pragma lines (structure packing) are no declarations.
    text = "\n".join(line for line in text.split("\n") if not line.lstrip().startswith("#"))
    tokens = [t for t in strip_attributes(TOKEN.findall(text)) if t != "__extension__"]
    current, depth = [], 0
    i = 0
    while i < len(tokens):
        t = tokens[i]
        if t == "{" and depth == 0 and current and current[-1] == ")" and "typedef" not in current:
            # A function body: skip it; the definition is no declaration of an export.
            nest = 0
            while i < len(tokens):
                nest += {"{": 1, "}": -1}.get(tokens[i], 0)
                i += 1
                if nest == 0:
                    break
            current = []
            continue
        if t == "{":
            depth += 1
        elif t == "}":
            depth -= 1
        if t == ";" and depth == 0:
            if current:
                yield current
            current = []
        else:
            current.append(t)
        i += 1


def split_commas(tokens):
    parts, current, depth = [], [], 0
    for t in tokens:
        if t in "([{":
            depth += 1
        elif t in ")]}":
            depth -= 1
        if t == "," and depth == 0:
            parts.append(current)
            current = []
        else:
            current.append(t)
    parts.append(current)
    return parts


class Headers:
    def __init__(self, text):
        self.typedefs = {}  # name -> (base tokens, pointers, kind) kind: None | "func" | "array"
        self.struct_name = {}  # tag -> preferred typedef name
        self.struct_fields = {}  # tag -> field names (only for defined structures)
        self.functions = {}  # name -> (return tokens, parameter token lists, stdcall)
        anonymous = 0
        for st in statements(text):
            if st[0] == "typedef":
                anonymous = self.typedef(st[1:], anonymous)
            elif "(" in st:
                self.function(st)
            elif st[0] in ("struct", "union") and len(st) > 2 and st[2] == "{":
                self.record(st[1], st[3:st.index("}") if "}" in st else len(st)])

    def record(self, tag, body):
        fields = []
        for member in statements(" ".join(body) + " ;"):
            names = [t for t in member if re.match(r"[A-Za-z_]\w*$", t)]
            if names:
                fields.append(names[-1])
        self.struct_fields.setdefault(tag, fields)

    def typedef(self, st, anonymous):
        if "{" in st and st[0] in ("struct", "union", "enum"):
            open_at = st.index("{")
            close_at = len(st) - 1 - st[::-1].index("}")
            tag = st[1] if open_at == 2 else "__anonymous%d" % anonymous
            anonymous += open_at != 2
            if st[0] == "enum":
                base = ["int"]
            else:
                base = [st[0], tag]
                self.record(tag, st[open_at + 1:close_at])
            declarators = split_commas(st[close_at + 1:])
        else:
            first = split_commas(st)
            head = first[0]
            # The base type: everything before the first declarator's pointer or name.
            cut = len(head)
            for k, t in enumerate(head):
                if t in ("*", "("):
                    cut = k
                    break
            else:
                cut = len(head) - 1
            base = head[:cut]
            declarators = [head[cut:]] + first[1:]
        for d in declarators:
            self.declarator(base, d)
        return anonymous

    def declarator(self, base, d):
        d = [t for t in d if t not in ("const", "volatile", "__restrict", "__unaligned", "__ptr32", "__ptr64")]
        if not d:
            return
        if "(" in d:
            # A function pointer type "(CALLBACK *NAME)(...)" or a function type "NAME(...)".
            names = [t for t in d[:d.index(")") if ")" in d else len(d)] if re.match(r"[A-Za-z_]\w*$", t)
                     and t not in QUALIFIERS]
            if names:
                self.typedefs.setdefault(names[-1], ([], 0, "func"))
            return
        pointers = d.count("*")
        rest = [t for t in d if t != "*"]
        if not rest or not re.match(r"[A-Za-z_]\w*$", rest[0]):
            return
        name = rest[0]
        kind = "array" if "[" in rest else None
        self.typedefs.setdefault(name, (base, pointers, kind))
        if pointers == 0 and kind is None and len(base) == 2 and base[0] in ("struct", "union"):
            self.struct_name.setdefault(base[1], name)

    def function(self, st):
        if "typedef" in st:
            return
        at = st.index("(")
        if at == 0 or not re.match(r"[A-Za-z_]\w*$", st[at - 1]) or st[at + 1] == "*":
            return
        name = st[at - 1]
        depth, end = 0, None
        for k in range(at, len(st)):
            depth += {"(": 1, ")": -1}.get(st[k], 0)
            if depth == 0:
                end = k
                break
        if end is None:
            return
        returns = st[:at - 1]
        params = split_commas(st[at + 1:end])
        if params == [[]] or params == [["void"]]:
            params = []
        self.functions.setdefault(name, (returns, params, "__stdcall" in returns))

    # --- Types ---

    def resolve(self, tokens, pointers):
        """(final kind, pointers, names passed) of a type: kind is ("int", bits, unsigned),
        ("float", bits), ("void",), ("struct", tag), ("func",), ("array",) or None."""
        names = []
        tokens = [t for t in tokens if t not in ("const", "volatile", "signed", "register", "__restrict",
                                                  "__unaligned", "__ptr32", "__ptr64", "__w64",
                                                  "__extension__", "__MINGW_EXTENSION", "extern")]
        for _ in range(40):
            if len(tokens) == 2 and tokens[0] in ("struct", "union"):
                return ("struct", tokens[1]), pointers, names
            if len(tokens) == 2 and tokens[0] == "enum":
                return ("int", 32, False), pointers, names
            words = set(tokens)
            if words and words <= BASE_WORDS:
                unsigned = "unsigned" in words
                if "__builtin_va_list" in words:
                    # The argument list of a formatting function: a pointer.
                    return ("int", 32, True), pointers, names
                if "void" in words:
                    return ("void",), pointers, names
                if "float" in words:
                    return ("float", 32), pointers, names
                if "double" in words:
                    return ("float", 64), pointers, names
                if "char" in words or "__int8" in words:
                    return ("int", 8, unsigned), pointers, names
                if "short" in words or "__int16" in words or "wchar_t" in words or "__wchar_t" in words:
                    return ("int", 16, unsigned or "wchar_t" in words), pointers, names
                if tokens.count("long") == 2 or "__int64" in words:
                    return ("int", 64, unsigned), pointers, names
                return ("int", 32, unsigned), pointers, names
            if len(tokens) != 1 or tokens[0] not in self.typedefs:
                return None, pointers, names
            names.append((tokens[0], pointers))
            base, more, kind = self.typedefs[tokens[0]]
            if kind == "func":
                return ("func",), pointers, names
            if kind == "array":
                return ("array",), pointers, names
            tokens = [t for t in base if t not in ("const", "volatile", "signed")]
            pointers += more
        return None, pointers, names

    def vb_struct(self, tag, names=(), pointers=1):
        """The VB name of a structure: the name the prototype gives it (RECT of "const RECT *",
        CRITICAL_SECTION of LPCRITICAL_SECTION), else its first typedef name."""
        name = None
        for n, p in names:
            if p == pointers and self.resolve([n], 0)[0] == ("struct", tag):
                name = n
                break
        if name is None and names and names[0][1] == pointers - 1:
            for prefix in ("LPC", "LP", "PC", "P"):
                stripped = names[0][0][len(prefix):]
                if names[0][0].startswith(prefix) and stripped in self.typedefs and \
                        self.resolve([stripped], 0)[:2] == (("struct", tag), 0):
                    name = stripped
                    break
        name = name or self.struct_name.get(tag) or re.sub(r"^(tag|_+)", "", tag)
        if name in STRUCT_NAMES:
            return STRUCT_NAMES[name]
        if name.endswith("A") and name[:-1] + "W" in self.typedefs:
            return name[:-1]
        return name

    def is_interface(self, tag):
        fields = self.struct_fields.get(tag)
        return fields == ["lpVtbl"]

    def value_type(self, kind, names, for_return, pointers=0):
        """The VB type of a value, with its stack bytes when passed by value, or None; the value is
        what a pointer of the given depth points to."""
        if kind is None:
            return None
        if any(n == "DATE" for n, p in names if p == pointers):
            return "Date", 8
        if kind[0] == "int":
            return {8: ("Byte", 4), 16: ("Integer", 4), 32: ("Long", 4), 64: ("Currency", 8)}[kind[1]]
        if kind[0] == "float":
            return ("Single", 4) if kind[1] == 32 else ("Double", 8)
        if kind[0] == "func":
            return "Long", 4
        if kind[0] == "struct":
            if kind[1] in ("_LARGE_INTEGER", "_ULARGE_INTEGER"):
                return "Currency", 8
            if kind[1] in ("tagVARIANT",) and not for_return:
                return "Variant", 16
        return None

    def param(self, tokens, index):
        """(VB parameter text, stack bytes) of a C parameter, or None when it has no VB form."""
        tokens = [t for t in tokens if t not in ("__restrict", "register")]
        if "(" in tokens:
            # A function pointer parameter: its name stands inside "(* name)".
            inner = tokens[tokens.index("(") + 1:]
            names = [t for t in inner[:inner.index(")") if ")" in inner else 0]
                     if re.match(r"[A-Za-z_]\w*$", t) and t not in QUALIFIERS]
            return "ByVal %s As Long" % vb_name(names[-1] if names else "", index), 4
        pointers = tokens.count("*")
        if "[" in tokens:
            pointers += 1
            tokens = tokens[:tokens.index("[")]
        plain = [t for t in tokens if t != "*"]
        meaningful = [t for t in plain if t not in ("const", "volatile", "signed", "struct", "union", "enum")]
        name = ""
        if len(meaningful) >= 2 and re.match(r"[A-Za-z_]\w*$", plain[-1]) and plain[-1] not in BASE_WORDS:
            name = plain[-1]
            plain = plain[:-1]
        kind, pointers, names = self.resolve(plain, pointers)
        name = vb_name(name, index)
        if kind is None or kind == ("array",):
            return None
        # A handle: HANDLE, a pointer to a "struct NAME__" of its own, or an H-named untyped pointer
        # (HCERTSTORE); the pointers around it make a pointer to a handle.
        handle_level = None
        for n, p in names:
            base, more, _ = self.typedefs[n]
            if n == "HANDLE" or (more == 1 and len(base) == 2 and base[1].endswith("__")) or \
                    (re.match(r"H[A-Z0-9_]+$", n) and self.resolve([n], 0)[:2] == (("void",), 1)):
                handle_level = p
                break
        if handle_level is None and kind[0] == "struct" and kind[1].endswith("__"):
            handle_level = pointers - 1
        if pointers == 0:
            if kind[0] == "struct" and kind[1] in BY_VALUE_PAIRS and BY_VALUE_PAIRS[kind[1]]:
                a, b = BY_VALUE_PAIRS[kind[1]]
                return "ByVal %s%s As Long, ByVal %s%s As Long" % (name, a.upper(), name, b.upper()), 8
            if kind[0] == "struct" and kind[1] in BY_VALUE_LONGS:
                return "ByVal %s As Long" % name, 4
            value = self.value_type(kind, names, False)
            if value is None:
                return None
            return "ByVal %s As %s" % (name, value[0]), value[1]
        if handle_level is not None:
            return ("ByVal %s As Long" % name if handle_level == 0 else "%s As Long" % name), 4
        if kind[0] == "func":
            return "%s As Long" % name, 4
        if kind[0] == "void":
            if pointers == 1 and any(n in ("PSID", "PSECURITY_DESCRIPTOR", "PACL") for n, p in names):
                return "ByVal %s As Long" % name, 4
            return "%s As Any" % name, 4
        if kind[0] == "int" and kind[1] == 8 and pointers == 1:
            # A char pointer is an ANSI string; a BYTE pointer a buffer of any data.
            return ("%s As Any" if kind[2] else "ByVal %s As String") % name, 4
        if kind[0] == "int" and kind[1] == 16 and pointers == 1 and kind[2] and \
                any(n in ("WCHAR", "OLECHAR", "LPWSTR", "LPCWSTR", "PWSTR", "PCWSTR", "LPOLESTR", "LPCOLESTR",
                          "BSTR", "PWCHAR", "LPWCH", "LPCWCH", "PCWCH", "PWCH", "WCHAR", "wchar_t",
                          "LPCWCHAR", "PCWCHAR") for n, p in names) or \
                kind[0] == "int" and kind[1] == 16 and pointers == 1 and not names:
            return "ByVal %s As Long" % name, 4
        if pointers >= 2:
            if kind[0] == "struct" and self.is_interface(kind[1]) and pointers == 2:
                return "%s As Any" % name, 4
            return "%s As Long" % name, 4
        if kind[0] == "struct":
            if self.is_interface(kind[1]) or kind[1] in OPAQUE_STRUCTS or kind[1] not in self.struct_fields:
                return "ByVal %s As Long" % name, 4
            if kind[1] in ("_LARGE_INTEGER", "_ULARGE_INTEGER"):
                return "%s As Currency" % name, 4
            struct = self.vb_struct(kind[1], names, pointers)
            # A structure named as a VB type (STRING) would read as that type.
            clash = struct.lower() in VB_WORDS and struct not in STRUCT_NAMES.values()
            return "%s As %s" % (name, "Any" if clash else struct), 4
        value = self.value_type(kind, names, False, pointers)
        if value is None:
            return None
        return "%s As %s" % (name, value[0]), 4

    def returns(self, tokens):
        """("S", "") for void, ("F", VB type) for a value, None when it has no VB form."""
        tokens = [t for t in tokens if t not in QUALIFIERS or t in ("struct", "union", "enum")]
        tokens = [t for t in tokens if t not in ("extern", "static", "inline", "__inline", "const")]
        pointers = tokens.count("*")
        plain = [t for t in tokens if t != "*"]
        kind, pointers, names = self.resolve(plain, pointers)
        if kind is None:
            return None
        if kind == ("void",) and pointers == 0:
            return "S", ""
        if pointers > 0 or kind[0] == "func" or kind[0] == "struct" and kind[1].endswith("__"):
            return "F", "Long"
        value = self.value_type(kind, names, True)
        return ("F", value[0]) if value else None


def vb_name(name, index):
    name = name.lstrip("_")
    if not name:
        return "p%d" % index
    if name.lower() in VB_WORDS:
        return "p" + name[0].upper() + name[1:]
    return name


def exports(libs_dir, lib):
    """{entry point: argument bytes or None} of an import library."""
    path = os.path.join(libs_dir, "lib%s.a" % lib)
    if not os.path.exists(path):
        return {}
    out = subprocess.run(["i686-w64-mingw32-nm", "-g", path], capture_output=True, text=True).stdout
    found = {}
    for line in out.splitlines():
        m = re.match(r"\s*[0-9a-f]* I __imp__(\w+?)(?:@(\d+))?$", line)
        if m:
            found.setdefault(m.group(1), int(m.group(2)) if m.group(2) else None)
    return found


def read_rows(path):
    hand, rows_seen = [], set()
    for line in open(path, encoding="cp1252", newline="").read().split("\r\n"):
        if line == MARKER:
            break
        if line == "" and not hand:
            continue
        hand.append(line)
        if "\t" in line:
            f = line.split("\t")
            rows_seen.add((f[0].lower().split(".")[0], (f[1] or f[2]).lower()))
    while hand and hand[-1] == "":
        hand.pop()
    return hand, rows_seen


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--headers", default="/usr/share/mingw-w64/include")
    parser.add_argument("--libs", default="/usr/i686-w64-mingw32/lib")
    args = parser.parse_args()
    headers = Headers(preprocess(args.headers))
    target = os.path.join(HERE, "api1.txt")
    hand, seen = read_rows(target)
    generated = []
    skipped = collections.Counter()
    for dll, lib in DLLS:
        entries = exports(args.libs, lib)
        if not entries:
            print("no import library for %s" % dll, file=sys.stderr)
        for entry in sorted(entries, key=lambda e: (e.lower(), e)):
            if (dll.split(".")[0], entry.lower()) in seen:
                continue
            size = entries[entry]
            proto = headers.functions.get(entry)
            if proto is None and lib == "kernel32" and entry + "A" in headers.functions and entry + "A" in entries and \
                    entries[entry + "A"] == size:
                # An unsuffixed export of kernel32 beside its "A" variant (lstrcpy) is the ANSI
                # function.
                proto = headers.functions[entry + "A"]
            if proto is None:
                skipped["no prototype"] += 1
                continue
            returns, params, stdcall = proto
            if size is None or not stdcall:
                skipped["not stdcall"] += 1
                continue
            result = headers.returns(returns)
            texts, total = [], 0
            for index, p in enumerate(params, 1):
                if p == ["..."]:
                    texts = None
                    break
                vb = headers.param(p, index)
                if vb is None:
                    texts = None
                    break
                texts.append(vb[0])
                total += vb[1]
            if result is None or texts is None:
                skipped["type without VB form"] += 1
                continue
            if total != size:
                skipped["argument bytes differ"] += 1
                continue
            seen_names = collections.Counter()
            for k, t in enumerate(texts):
                # Two parameters of one name (rare in the headers) would not compile in VB.
                words = t.split()
                n = words[1] if words[0] == "ByVal" else words[0]
                seen_names[n.lower()] += 1
                if seen_names[n.lower()] > 1:
                    texts[k] = t.replace(" %s As" % n, " %s%d As" % (n, k + 1), 1) if words[0] == "ByVal" \
                        else t.replace("%s As" % n, "%s%d As" % (n, k + 1), 1)
            vb_name_field = ""
            if entry[-1] in "AW" and entry[:-1] + ("W" if entry[-1] == "A" else "A") in entries:
                vb_name_field = entry[:-1]
            generated.append("\t".join([dll, entry, vb_name_field, result[0], ", ".join(texts), result[1]]))
            seen.add((dll.split(".")[0], entry.lower()))
    lines = hand + [MARKER,
                    "Source: MinGW-w64 10.0.0 as Debian packages it (mingw-w64-i686-dev): the Windows headers,",
                    "in the public domain, and the 32-bit import libraries, under the Zope Public License 2.1.",
                    "Taken from them are only facts: each DLL's entry points and argument sizes, and the types",
                    "and names of the parameters of the prototypes."] + generated
    open(target, "w", encoding="cp1252", newline="").write("\r\n".join(lines) + "\r\n")
    print("%d hand-written rows kept, %d rows generated; skipped: %s" % (
        sum("\t" in line for line in hand), len(generated), dict(skipped)))


if __name__ == "__main__":
    main()
