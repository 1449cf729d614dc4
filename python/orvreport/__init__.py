"""The Orv Report Engine: build reports page by page and export them to PDF,
images and more.

    import orvreport
    with orvreport.Engine() as r:
        r.AddText("title", "Hello", 1, 1, 6.5, 0, "Arial", 18, nAlignment=orvreport.Align.CENTRE)
        r.save_pdf("hello.pdf")

Engine's operations are those of the engine's dispatch table: help(orvreport.Engine)
lists them with their parameters and meaning. The numeric codes they take are
IntEnum classes here (BarCode, Paper, Align ...), accepted wherever a number is.
"""

import enum
import operator
import os
from decimal import Decimal
from typing import Any, List, Union

from ._orvreport import EVENTS, Engine, EngineError, Operation, __version__, _code_families, _operations

__all__ = ["Engine", "EngineError", "Operation", "EVENTS", "__version__"]

_ANNOTATIONS = {"int": int, "float": float, "str": str, "bool": bool, "Decimal": Decimal, "Any": Any, "None": None}


def _annotation(text: str) -> Any:
    return _ANNOTATIONS.get(text, text)


class _Method:
    """An operation of Engine as the class shows it: its signature and
    docstring for help() and inspect. On an engine the attribute is the
    engine's own Operation; called on the class it takes the engine first.
    The signature is made when first asked for: making all of them cost
    every program a fifth of its import."""

    def __init__(self, name: str, doc: str, params: list, result: str) -> None:
        self.__name__ = name
        self.__qualname__ = "Engine." + name
        self.__module__ = __name__
        self.__doc__ = doc
        self._params = params
        self._result = result
        self._signature = None

    @property
    def __signature__(self) -> "inspect.Signature":
        if self._signature is None:
            self._signature = _signature(self._params, self._result)
        return self._signature

    def __get__(self, engine: Any, owner: Any = None) -> Any:
        return self if engine is None else getattr(engine, self.__name__)

    def __call__(self, engine: Engine, *args: Any, **kwargs: Any) -> Any:
        return getattr(engine, self.__name__)(*args, **kwargs)

    def __repr__(self) -> str:
        return f"<orvreport operation Engine.{self.__name__}{self.__signature__}>"


def _signature(params: list, result: str) -> "inspect.Signature":
    import inspect

    parameters = [inspect.Parameter("self", inspect.Parameter.POSITIONAL_OR_KEYWORD)]
    for name, annotation, required, default, _by_reference in params:
        parameters.append(inspect.Parameter(
            name, inspect.Parameter.POSITIONAL_OR_KEYWORD, annotation=_annotation(annotation),
            # An optional parameter left out, or given None, takes the engine's default.
            default=inspect.Parameter.empty if required else default))
    # Parameters after an optional one are optional too (by keyword).
    seen_optional = False
    for at, parameter in enumerate(parameters[1:], 1):
        seen_optional = seen_optional or parameter.default is not inspect.Parameter.empty
        if seen_optional and parameter.default is inspect.Parameter.empty:
            parameters[at] = parameter.replace(default=None)
    return inspect.Signature(parameters, return_annotation=_annotation(result))


def _describe_operations() -> None:
    """Puts each operation of the table on Engine: methods with their
    signatures, properties as documented attributes."""
    properties: dict = {}
    for name, kind, doc, result, params in _operations():
        if kind == "method":
            setattr(Engine, name, _Method(name, doc, params, result))
        else:
            entry = properties.setdefault(name, {"doc": doc})
            entry[kind] = True
            if kind == "get":
                entry["doc"] = doc
    for name, entry in properties.items():
        getter = operator.attrgetter(name) if entry.get("get") else None
        setter = (lambda attribute: lambda engine, value: setattr(engine, attribute, value))(name) \
            if entry.get("put") else None
        setattr(Engine, name, property(getter, setter, None, entry["doc"]))


def _bound_signature(operation: Operation) -> "inspect.Signature":
    signature = getattr(Engine, operation.name).__signature__
    return signature.replace(parameters=list(signature.parameters.values())[1:])


def _make_constants() -> None:
    for symbol, doc, members in _code_families():
        constants = enum.IntEnum(symbol, members, module=__name__)
        constants.__doc__ = doc
        globals()[symbol] = constants
        __all__.append(symbol)


def _pdf_bytes(self: Engine, start_page: int = 0, end_page: int = 0) -> bytes:
    """The PDF document of pages start_page to end_page (0: from the first,
    to the last) as bytes: PDFStream."""
    return self.PDFStream(start_page, end_page)


def _save_pdf(self: Engine, path: Union[str, "os.PathLike[str]"], start_page: int = 0, end_page: int = 0) -> None:
    """Writes pages start_page to end_page (0: from the first, to the last)
    as a PDF file at exactly path (SaveToPDF would add ".PDF" to a name
    without that extension)."""
    data = self.PDFStream(start_page, end_page)
    with open(os.fspath(path), "wb") as file:
        file.write(data)


def _page_images(self: Engine, dpi: float = 96) -> List[bytes]:
    """Every page as a PNG image of dpi pixels per inch, in page order."""
    return [self._page_png(page, dpi) for page in range(1, self.nTotalPages + 1)]


_describe_operations()
Operation.__signature__ = property(_bound_signature)
_make_constants()
Engine.pdf_bytes = _pdf_bytes
Engine.save_pdf = _save_pdf
Engine.page_images = _page_images
for _helper in ("pdf_bytes", "save_pdf", "page_images"):
    getattr(Engine, _helper).__name__ = _helper
    getattr(Engine, _helper).__qualname__ = "Engine." + _helper
del _helper
