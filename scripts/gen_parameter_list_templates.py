#!/usr/bin/env python3
"""Writes the parameter-list CSV templates from the committed C templates.

For every resources/tmpl/ps_<name>.c.tmpl this writes
resources/tmpl/ParameterList_<name>.csv.tmpl: the table the editor window's
"Output ParameterList CSV File" fills, one column per value of the C template,
in the order of its $$key$$ marks.

Layout of a template (every line ends with a comma, then a line feed):
  1. the category's name, then empty cells up to the table's width;
  2. group paths ("sys_fx_send", "dsp/panel_sw/assign") above the first column
     of each group;
  3. "FILE-#", "FILE-NAME", then one label per column ("#" for a block number);
  4. and on: placeholders "<key>" of the values without a block and of block 0
     in the first body line, then one line per further block of the groups
     that have blocks, with empty cells elsewhere.

A name of several elements that is a text gets one "<|NAME|TEXT>" column;
any other value of several elements gets one column per element ("name[j]").

Run from the repository root: python3 scripts/gen_parameter_list_templates.py
"""

import pathlib
import re
import sys

TMPL = pathlib.Path(__file__).resolve().parent.parent / "resources" / "tmpl"

# Names shown as one text cell rather than a column per character.
TEXT_NAMES = {
    "DSP_DSP_NAME",
    "MUSICPRESET_NAME",
    "PATCH_ETC_NAME",
    "RHYTHM_NAME",
    "TONE_NAME",
    "TONE_DSP_NAME",
}

KEY_RE = re.compile(r"\$\$([0-9:]*)\|([A-Z0-9_]+)\|([0-9]+)\$\$")
OPEN_RE = re.compile(r"^\s*\{\s*(?://\s*(\S+))?\s*$")
CLOSE_RE = re.compile(r"^\s*\}\s*[,;]?\s*(?://\s*(.*))?$")
COMMENT_RE = re.compile(r"//\s*(\S+)")


class Column:
    def __init__(self, path, depth, name, element, label, text=False):
        self.path = path  # group path of named groups
        self.depth = depth  # block levels
        self.name = name
        self.element = element
        self.label = label
        self.text = text


def parse(lines):
    """The category's title and its values in order: (block, path, name, element, label)."""
    title = None
    stack = []  # frames: ("group", name) | ("block", number) | ("array", keys)
    values = []

    def path():
        return "/".join(f[1] for f in stack[1:] if f[0] == "group")

    for line in lines:
        key = KEY_RE.search(line)
        if key:
            block, name, element = key.group(1), key.group(2), int(key.group(3))
            entry = [block, path(), name, element, None]
            if stack and stack[-1][0] == "array":
                stack[-1][1].append(entry)
            else:
                comment = COMMENT_RE.search(line[key.end():])
                entry[4] = comment.group(1).lower() if comment else name.lower()
                values.append(entry)
            continue
        opening = OPEN_RE.match(line)
        if opening:
            label = opening.group(1)
            if title is None:
                title = label
                stack.append(("group", label))
            elif label is None:
                stack.append(("array", []))
            elif label.isdigit():
                stack.append(("block", int(label)))
            else:
                stack.append(("group", label.lower()))
            continue
        closing = CLOSE_RE.match(line)
        if closing and stack:
            frame = stack.pop()
            if frame[0] == "array":
                comment = (closing.group(1) or "").strip().lower()
                for entry in frame[1]:
                    base = comment or entry[2].lower()
                    entry[4] = "%s[%d]" % (base, entry[3])
                    values.append(entry)
    if title is None:
        raise ValueError("no opening brace with the category's name")
    return title, values


def build(title, values):
    prefix = title.upper() + "_"
    # Row groups: values of one group path and block depth share a "#" column
    # when blocked; their block combinations give the body lines.
    groups = []  # [path, depth, columns, combos]
    index = {}
    for block, path, name, element, label in values:
        depth = len(block.split(":")) if block else 0
        gkey = (path, depth)
        if gkey not in index:
            index[gkey] = len(groups)
            groups.append([path, depth, [], []])
        group = groups[index[gkey]]
        if block not in group[3]:
            group[3].append(block)
        text = name in TEXT_NAMES
        if text and element != 0:
            continue
        ckey = (name, None if text else element)
        if ckey not in [(c.name, None if c.text else c.element) for c in group[2]]:
            group[2].append(Column(path, depth, name, element, label.split("[")[0] if text else label, text))

    header_paths = ["", ""]
    labels = ["FILE-#", "FILE-NAME"]
    body = [["<|%sFILE-#|0>" % prefix, "<|%sFILE-NAME|0>" % prefix]]
    width = 2
    previous_path = ""
    for path, depth, columns, combos in groups:
        start = width
        cells = (1 if depth else 0) + len(columns)
        # A group's path is written once above a run of its columns.
        header_paths += [path if path != previous_path else ""] + [""] * (cells - 1)
        previous_path = path
        labels += (["#"] if depth else []) + [c.label for c in columns]
        width += cells
        for row, block in enumerate(combos):
            while len(body) <= row:
                body.append([""] * start)
            line = body[row]
            line += [""] * (start - len(line))
            if depth:
                line.append(block)
            for c in columns:
                tail = "TEXT" if c.text else str(c.element)
                line.append("<%s|%s|%s>" % (block, c.name, tail))
    for line in body:
        line += [""] * (width - len(line))
    out = [[title] + [""] * (width - 1), header_paths, labels] + body
    return "".join("".join(cell + "," for cell in line) + "\n" for line in out)


def main():
    written = 0
    for source in sorted(TMPL.glob("ps_*.c.tmpl")):
        name = source.name[len("ps_"):-len(".c.tmpl")]
        title, values = parse(source.read_text(encoding="ascii").splitlines())
        target = TMPL / ("ParameterList_%s.csv.tmpl" % name)
        target.write_bytes(build(title, values).encode("ascii"))
        written += 1
    print("wrote %d templates" % written, file=sys.stderr)


if __name__ == "__main__":
    main()
