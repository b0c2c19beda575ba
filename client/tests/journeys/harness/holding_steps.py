# Verbs that count what a client's program holds (kernel handles, GDI and USER objects), once a repetition of
# what a journey repeats, and the check that those counts do not grow (steps.py takes them all in).
import os

from .journey import StepFailed

KINDS = ("handles", "gdi", "user")
# How far the lowest count of the last repetitions may stand above the lowest of the first ones. Under Wine a
# program's kernel handles come and go with its worker threads and their events, but the lowest count of
# several repetitions is the same each time; a handle kept per repetition, or per second one, rises by more.
# GDI objects vary more: a picture or font a window keeps for its next paint comes and goes.
SLACK = {"handles": 2, "gdi": 12, "user": 12}


def counts_objects(client):
    """Adds what the client's program holds now (kernel handles, GDI and USER objects) to the client's
    samples, for sees_objects_flat: one sample at the same point of each repetition."""
    sample = client.pilot.call("gdi", client.pid)
    client.object_samples = getattr(client, "object_samples", []) + [{kind: sample[kind] for kind in KINDS}]


def growth(counts):
    """How much higher the lowest count of the last third of the samples is than the lowest of the first
    third. Something still held at one sample (a thread not yet ended, a picture kept for a paint) lifts
    that sample only, never the lowest of several; what a repetition keeps for good lifts every later one."""
    third = max(1, len(counts) // 3)
    return min(counts[-third:]) - min(counts[:third])


def sees_objects_flat(client, minimum=6):
    """The counts of counts_objects show no growth: from the first repetitions to the last, the client's
    program kept no kernel handle, GDI or USER object for good (SLACK says how much two lows may differ)."""
    samples = getattr(client, "object_samples", [])
    if len(samples) < minimum:
        raise StepFailed("%s has %d counts of what its program holds, fewer than the %d a trend needs"
                         % (client.role, len(samples), minimum))
    if getattr(client, "dir", None):
        # The counts stay beside the screenshots, read or not.
        with open(os.path.join(client.dir, "held-counts.txt"), "w") as f:
            for kind in KINDS:
                f.write("%s %s\n" % (kind, " ".join(str(s[kind]) for s in samples)))
    grown = []
    for kind in KINDS:
        counts = [s[kind] for s in samples]
        if growth(counts) > SLACK[kind]:
            grown.append("%s %s" % (kind, counts))
    if grown:
        raise StepFailed("%s's program keeps more with each repetition: %s" % (client.role, "; ".join(grown)))
