# Verbs that count what a client's program holds (kernel handles, GDI and USER objects), once a repetition of
# what a journey repeats, and the check that those counts do not grow (steps.py takes them all in).
import os

from .journey import StepFailed

KINDS = ("handles", "gdi", "user")
# How far the lowest count of the last third of the judged repetitions may stand above the lowest of the first
# third. The lowest of several counts already leaves out what is held for a moment (a worker thread and its
# events, a picture or font kept for the next paint): it lifts one count, never the lowest of several. What a
# repetition keeps for good lifts every later count, one object a repetition by as many as there are
# repetitions between the thirds' starts; sees_objects_flat asks for more of them than the slack, so a single
# object kept a repetition fails.
SLACK = {"handles": 2, "gdi": 3, "user": 3}
# A count taken in a repetition that opened a kind of window for the first time: that window, hidden after and
# kept for its next use, and what it loaded once, are not kept per repetition.
OPENING = "opening"


def counts_objects(client, when="settled"):
    """Adds what the client's program holds now (kernel handles, GDI and USER objects) to the client's
    samples, for sees_objects_flat: one sample at the same point of each repetition. `when` is OPENING for a
    repetition that opened some kind of window for the first time: its count is written with the others but
    sees_objects_flat judges only the counts after the last such one."""
    sample = client.pilot.call("gdi", client.pid)
    counted = {kind: sample[kind] for kind in KINDS}
    counted["opening"] = when == OPENING
    client.object_samples = getattr(client, "object_samples", []) + [counted]


def growth(counts):
    """How much higher the lowest count of the last third of the samples is than the lowest of the first
    third. Something still held at one sample (a thread not yet ended, a picture kept for a paint) lifts
    that sample only, never the lowest of several; what a repetition keeps for good lifts every later one."""
    third = max(1, len(counts) // 3)
    return min(counts[-third:]) - min(counts[:third])


def judged_counts_needed(minimum):
    """The fewest judged counts that tell a trend, and with more repetitions between the first third and the
    last than any kind's slack: one object kept a repetition then grows past the slack."""
    n = minimum
    while n - max(1, n // 3) <= max(SLACK.values()):
        n += 1
    return n


def sees_objects_flat(client, minimum=6):
    """The counts of counts_objects show no growth: from the first repetitions after the last first opening
    to the last repetitions, the client's program kept no kernel handle, GDI or USER object for good (SLACK
    says how much two lows may differ)."""
    samples = getattr(client, "object_samples", [])
    openings = [i for i, s in enumerate(samples) if s.get("opening")]
    judged = samples[openings[-1] + 1:] if openings else samples
    if getattr(client, "dir", None):
        # The counts stay beside the screenshots, read or not; the first openings' before a "|".
        with open(os.path.join(client.dir, "held-counts.txt"), "w") as f:
            for kind in KINDS:
                first = " ".join(str(s[kind]) for s in samples[:len(samples) - len(judged)])
                f.write("%s %s%s\n" % (kind, first + " | " if first else "",
                                      " ".join(str(s[kind]) for s in judged)))
    needed = judged_counts_needed(minimum)
    if len(judged) < needed:
        raise StepFailed("%s has %d counts of what its program holds after the first openings, fewer than the "
                         "%d a trend needs" % (client.role, len(judged), needed))
    grown = []
    for kind in KINDS:
        counts = [s[kind] for s in judged]
        if growth(counts) > SLACK[kind]:
            grown.append("%s %s, the lowest of the last %d %d above the lowest of the first, more than %d"
                         % (kind, counts, max(1, len(counts) // 3), growth(counts), SLACK[kind]))
    if grown:
        raise StepFailed("%s's program keeps more with each repetition: %s" % (client.role, "; ".join(grown)))
