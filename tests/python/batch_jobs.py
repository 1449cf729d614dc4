"""Functions the batch tests hand to orvreport.batch.render: importable, as
the workers that call them are other processes."""


def label(engine, row):
    if not row["text"]:
        raise ValueError("a label needs text")
    engine.AddText("t", row["text"], 1, 1, 6, 0)
