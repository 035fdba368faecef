"""Reads KiCad 6 symbol libraries (.kicad_sym), as shipped by Debian's
kicad-symbols package: the symbols' properties and their pins, with derived
symbols ("extends") taking the pins of the symbol they derive from."""

import re

_TOKEN = re.compile(r'\(|\)|"(?:\\.|[^"\\])*"|[^\s()"]+')


def _unquote(token):
    body = token[1:-1]
    return re.sub(r'\\(.)', r'\1', body)


def parse_sexpr(text):
    stack = [[]]
    for match in _TOKEN.finditer(text):
        token = match.group(0)
        if token == "(":
            stack.append([])
        elif token == ")":
            done = stack.pop()
            stack[-1].append(done)
        elif token.startswith('"'):
            stack[-1].append(_unquote(token))
        else:
            stack[-1].append(token)
    return stack[0][0]


class Symbol:
    def __init__(self, name):
        self.name = name
        self.properties = {}
        self.pins = []  # (number, name)
        self.extends = None

    @property
    def description(self):
        return self.properties.get("ki_description", "")

    @property
    def footprint(self):
        return self.properties.get("Footprint", "")

    @property
    def datasheet(self):
        return self.properties.get("Datasheet", "")


def load_library(path):
    """Returns {symbol name: Symbol} for one .kicad_sym file."""
    with open(path, encoding="utf-8") as handle:
        tree = parse_sexpr(handle.read())
    symbols = {}
    for item in tree[1:]:
        if not (isinstance(item, list) and item and item[0] == "symbol"):
            continue
        symbol = Symbol(item[1])
        for part in item[2:]:
            if not isinstance(part, list) or not part:
                continue
            if part[0] == "property":
                symbol.properties[part[1]] = part[2]
            elif part[0] == "extends":
                symbol.extends = part[1]
            elif part[0] == "symbol":
                for pin in part[2:]:
                    if isinstance(pin, list) and pin and pin[0] == "pin":
                        name = next(p[1] for p in pin if isinstance(p, list) and p[0] == "name")
                        number = next(p[1] for p in pin if isinstance(p, list) and p[0] == "number")
                        symbol.pins.append((number, name))
        symbols[symbol.name] = symbol
    for symbol in symbols.values():
        base = symbol
        while base.extends:
            base = symbols[base.extends]
        if base is not symbol:
            symbol.pins = list(base.pins)
            for key, value in base.properties.items():
                symbol.properties.setdefault(key, value)
    for symbol in symbols.values():
        symbol.pins.sort(key=lambda pin: int(pin[0]) if pin[0].isdigit() else 999)
    return symbols
