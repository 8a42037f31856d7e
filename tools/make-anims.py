#!/usr/bin/env python3
"""Makes the duel's fighters: their jointed figures and the clips that move them.

Run through `./zuno anims`. It writes
  content/Resources/Figures/Fighter.json, Rival.json  the player's and the rival's figures
  content/Assets/Anim/Fighter/*.json                   the player's clips
  content/Assets/Anim/Rival/*.json                     the rival's clips
The state machines that play the clips (Assets/Anim/ZunoPlayer.json and Opponent.json) are written
by hand and name the clips by file name.

A figure is a tree of joints (hips, spine, head, shoulders and elbows, legs and knees) that carry
primitive meshes. Its root, "Figure", stands at the feet: it steps toward the other fighter and
tips over when a fighter goes down. A clip is a list of timed poses; a pose gives every joint's
angles, and the script turns them into one curve per animated value, so every clip keys the whole
body and a transition always cross-fades all of it. Standing poses are put on the ground: the hips
go as high as the lower foot lets them. Change a move by changing its poses below and running the
script again; the files are the same bytes every run, as nothing here is random or dated.
"""
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, "content")

# ---------------------------------------------------------------------------------------------
# The figures.

HIPS_HEIGHT = 0.94
THIGH = 0.42  # hip joint to knee
SHIN = 0.44  # knee to the middle of the foot
FOOT_HALF = 0.035
HIP_JOINT = (0.1, -0.04, 0)
UPPER_ARM = 0.29
SHOULDER = (0.27, 0.46, 0)
NECK = (0, 0.56, 0)
CHEST_SIZE = (0.44, 0.26, 0.27)  # the chest mesh's scale; the sumo's is broader

# The paths the clips animate, below the object that carries the animator; the figure is its
# child "Figure".
FIGURE = "Figure"
HIPS = FIGURE + "/Hips"
SPINE = HIPS + "/Spine"
HEAD = SPINE + "/Head"
CHEST = SPINE + "/Chest"
SPARK = HEAD + "/HitSpark"


def side_path(joint, side):
    return {
        "Shoulder": SPINE + "/Shoulder" + side,
        "Elbow": SPINE + "/Shoulder" + side + "/Elbow" + side,
        "Leg": HIPS + "/Leg" + side,
        "Knee": HIPS + "/Leg" + side + "/Knee" + side,
    }[joint]


def shape(name, primitive, material, position, scale, active=True):
    node = {"name": name}
    if not active:
        node["active"] = False
    node["transform"] = {"position": list(position), "scale": list(scale)}
    node["components"] = [
        {"type": "MeshFilter", "fields": {"primitive": primitive}},
        {"type": "MeshRenderer", "fields": {"materials": [{"asset": "Materials/" + material}]}},
    ]
    return node


def joint(name, position, children):
    return {"name": name, "transform": {"position": list(position)}, "children": children}


def arm(side, body, gear):
    sx = -1 if side == "L" else 1
    hand = [shape("Fist" + side, "Sphere", "Skin", (0, -0.28, 0), (0.13, 0.13, 0.13))]
    if gear:
        hand.append(shape("Glove" + side, "Sphere", "Glove", (0, -0.29, 0.01), (0.22, 0.22, 0.24), False))
    return joint("Shoulder" + side, (sx * SHOULDER[0], SHOULDER[1], SHOULDER[2]), [
        shape("UpperArm" + side, "Capsule", body, (0, -0.14, 0), (0.13, 0.16, 0.13)),
        joint("Elbow" + side, (0, -UPPER_ARM, 0),
              [shape("Forearm" + side, "Capsule", body, (0, -0.12, 0), (0.11, 0.14, 0.11))] + hand),
    ])


def leg(side, body):
    sx = -1 if side == "L" else 1
    return joint("Leg" + side, (sx * HIP_JOINT[0], HIP_JOINT[1], HIP_JOINT[2]), [
        shape("Thigh" + side, "Capsule", body, (0, -0.2, 0), (0.16, 0.22, 0.16)),
        joint("Knee" + side, (0, -THIGH, 0), [
            shape("Shin" + side, "Capsule", body, (0, -0.2, 0), (0.13, 0.22, 0.13)),
            shape("Foot" + side, "Cube", "Shoe", (0, -SHIN, 0.05), (0.12, 2 * FOOT_HALF, 0.25)),
        ]),
    ])


def figure(name, comment, body, gear):
    """The jointed body: the player's carries the three styles' gear, switched off until a move
    puts it on; the rival wears a headband."""
    head = [
        {"template": "Figures/Face", "comment": "on the head's sphere"},
    ]
    head_parts = [dict(shape("HeadShape", "Sphere", "Skin", (0, 0.16, 0), (0.34, 0.34, 0.34)), children=head)]
    if not gear:
        head_parts.append(shape("Headband", "Cylinder", "Cloth", (0, 0.22, 0), (0.36, 0.025, 0.36)))
    head_parts.append({"template": "BloodParticle", "name": "HitSpark", "active": False,
                       "transform": {"position": [0, 0.14, 0.18]}})
    spine = [shape("Chest", "Capsule", body, (0, 0.27, 0), CHEST_SIZE)]
    if gear:
        spine += [
            shape("Gi", "Capsule", "Cloth", (0, 0.28, 0), (0.48, 0.27, 0.31), False),
            shape("Belly", "Sphere", body, (0, 0.17, 0.09), (0.5, 0.44, 0.42), False),
        ]
    spine += [joint("Head", NECK, head_parts), arm("L", body, gear), arm("R", body, gear)]
    hips = [shape("Pelvis", "Sphere", body, (0, 0, 0), (0.36, 0.24, 0.25)),
            joint("Spine", (0, 0.06, 0), spine)]
    if gear:
        hips += [
            shape("Belt", "Cylinder", "Belt", (0, 0.06, 0), (0.39, 0.035, 0.3), False),
            shape("Mawashi", "Cylinder", "Mawashi", (0, -0.01, 0), (0.43, 0.1, 0.33), False),
        ]
    hips += [leg("L", body), leg("R", body)]
    return {"name": name, "comment": comment, "children": [joint("Hips", (0, HIPS_HEIGHT, 0), hips)]}


FIGURES = {
    "Fighter": figure(
        "Fighter",
        "The player's fighter, made by tools/make-anims.py: joints from the feet up, each a child an "
        "animation curve turns. The boxer's gloves, the karateka's gi and belt and the sumo's "
        "mawashi and belly are off until the chosen move puts them on.",
        "Player", gear=True),
    "Rival": figure(
        "Rival",
        "The duel's rival, made by tools/make-anims.py: the player's joints, in red with a headband.",
        "Opponent", gear=False),
}

# ---------------------------------------------------------------------------------------------
# Poses. Angles in degrees, named for what a body does:
#   spine, head, hips (lean forward, turn the left shoulder forward, tilt to the left)
#   arm (forward: 0 hanging, 90 straight ahead, 180 straight up; out: away from the body;
#        across: a forward arm swung toward the body's middle), elbow: bend forward
#   leg (forward, out), knee: bend back
#   at: how far the figure has come from its mark to where the fighters meet (0 to 1)
#   step: a stride from there toward the other fighter (metres; back when negative)
#   spin: the figure turned away from the other fighter (degrees to its left)
#   tip: the whole figure tips over at the feet (forward positive, onto the back negative)
#   height: the hips above or below where the feet put them (only for poses off the ground, which
#   set ground=False)


class Pose:
    """A whole body's pose; "arms" and "legs" set both sides, "elbows" and "knees" too."""

    BOTH = {"arms": ("armL", "armR"), "elbows": ("elbowL", "elbowR"), "legs": ("legL", "legR"),
            "knees": ("kneeL", "kneeR")}

    def __init__(self, **parts):
        self.parts = {
            "at": 0.0, "step": 0.0, "spin": 0.0, "tip": 0.0, "height": 0.0, "ground": True, "shift": (0.0, 0.0),
            "hips": (0, 0, 0), "spine": (0, 0, 0), "head": (0, 0, 0),
            "armL": (0, 0, 0), "armR": (0, 0, 0), "elbowL": 0, "elbowR": 0,
            "legL": (0, 0), "legR": (0, 0), "kneeL": 0, "kneeR": 0,
        }
        for key, value in parts.items():
            for name in self.BOTH.get(key, (key,)):
                if name not in self.parts:
                    raise KeyError("a pose has no part '%s'" % name)
                self.parts[name] = value

    def but(self, **parts):
        """This pose with some parts changed."""
        out = Pose(**self.parts)
        for key, value in parts.items():
            for name in self.BOTH.get(key, (key,)):
                out.parts[name] = value
        return out

    def __getitem__(self, key):
        return self.parts[key]


def rotation(x, y, z):
    """The matrix of Euler angles applied z first, then x, then y."""
    cx, sx = math.cos(math.radians(x)), math.sin(math.radians(x))
    cy, sy = math.cos(math.radians(y)), math.sin(math.radians(y))
    cz, sz = math.cos(math.radians(z)), math.sin(math.radians(z))
    rz = ((cz, -sz, 0), (sz, cz, 0), (0, 0, 1))
    rx = ((1, 0, 0), (0, cx, -sx), (0, sx, cx))
    ry = ((cy, 0, sy), (0, 1, 0), (-sy, 0, cy))
    return mul(ry, mul(rx, rz))


def mul(a, b):
    return tuple(tuple(sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)) for i in range(3))


def apply(m, v):
    return tuple(sum(m[i][k] * v[k] for k in range(3)) for i in range(3))


def add(a, b):
    return tuple(p + q for p, q in zip(a, b))


def euler(pose, part):
    """The local Euler angles (x, y, z) of a joint in the pose."""
    if part in ("hips", "spine", "head"):
        lean, turn, tilt = pose[part]
        return (lean, turn, tilt)
    side = part[-1]
    sign = -1 if side == "L" else 1
    if part.startswith("arm"):
        forward, out, across = pose[part]
        return (-forward, -sign * across, sign * out)
    if part.startswith("elbow"):
        return (-pose[part], 0, 0)
    if part.startswith("leg"):
        forward, out = pose[part]
        return (-forward, 0, sign * out)
    return (pose[part], 0, 0)  # knee


def lowest_foot(pose):
    """The height of the lowest heel or toe below the hips, in the figure's frame."""
    hips = rotation(*euler(pose, "hips"))
    low = math.inf
    for side in "LR":
        sign = -1 if side == "L" else 1
        thigh = rotation(*euler(pose, "leg" + side))
        knee = mul(thigh, rotation(*euler(pose, "knee" + side)))
        for point in ((0, -SHIN - FOOT_HALF, -0.07), (0, -SHIN - FOOT_HALF, 0.17)):
            at = add((sign * HIP_JOINT[0], HIP_JOINT[1], HIP_JOINT[2]), add(apply(thigh, (0, -THIGH, 0)),
                                                                          apply(knee, point)))
            low = min(low, apply(hips, at)[1])
    return low


def channels(pose):
    """Every animated value of the pose: (path, property) -> value."""
    hips_y = -lowest_foot(pose) if pose["ground"] else HIPS_HEIGHT + pose["height"]
    turn = pose["at"] * MEETING_TURN - pose["spin"]
    out = {
        (FIGURE, "localPosition.x"): pose["at"] * MEETING[0] + pose["step"] * math.sin(math.radians(turn)),
        (FIGURE, "localPosition.z"): pose["at"] * MEETING[1] + pose["step"] * math.cos(math.radians(turn)),
        (FIGURE, "localRotation.x"): pose["tip"],
        (FIGURE, "localRotation.y"): turn,
        (HIPS, "localPosition.x"): pose["shift"][0],
        (HIPS, "localPosition.y"): hips_y,
        (HIPS, "localPosition.z"): pose["shift"][1],
    }
    for part, path in (("hips", HIPS), ("spine", SPINE), ("head", HEAD)):
        for axis, value in zip("xyz", euler(pose, part)):
            out[(path, "localRotation." + axis)] = value
    for side in "LR":
        for axis, value in zip("xyz", euler(pose, "arm" + side)):
            out[(side_path("Shoulder", side), "localRotation." + axis)] = value
        out[(side_path("Elbow", side), "localRotation.x")] = euler(pose, "elbow" + side)[0]
        x, _, z = euler(pose, "leg" + side)
        out[(side_path("Leg", side), "localRotation.x")] = x
        out[(side_path("Leg", side), "localRotation.z")] = z
        out[(side_path("Knee", side), "localRotation.x")] = euler(pose, "knee" + side)[0]
    return out


# Where the fighters meet, the same from either mark (each figure's own frame: its mark at the
# origin, the other fighter's 3 m ahead): 0.47 m to the left and 1.17 m ahead, turned 55 degrees to
# the right, so that they stand 1.15 m apart across the view of the ring's duel camera, which
# looks on from behind the player's right, and each is seen side on.
MEETING = (-0.472, 1.172)
MEETING_TURN = 55.2

# Whoever ends a duel stays where the duel left it: these clips leave the figure's place alone.
WHERE_IT_STANDS = {(FIGURE, "localPosition.x"), (FIGURE, "localPosition.z"), (FIGURE, "localRotation.y")}

# The guard both fighters stand in: left side forward, fists up before the chin.
GUARD = Pose(spine=(7, 14, 0), head=(-5, -14, 0), armL=(52, 4, 22), elbowL=118, armR=(42, 8, 24),
             elbowR=128, legL=(14, 4), kneeL=16, legR=(-12, 5), kneeR=14)
BREATH = GUARD.but(spine=(9, 14, 0), head=(-3, -14, 0), armL=(55, 4, 22), armR=(45, 8, 24), kneeL=20,
                   kneeR=18)
STRIDE = GUARD.but(legL=(26, 4), kneeL=12, legR=(-22, 5), kneeR=24)
STAND = Pose(armL=(4, 6, 0), armR=(4, 6, 0), elbows=8)

# The boxer: a high guard, the right hand cocked; a right cross, then a left uppercut.
BOXER = GUARD.but(spine=(11, 22, 0), head=(-7, -20, 0), armL=(66, 0, 14), elbowL=100, armR=(32, 10, 14),
                  elbowR=136, kneeL=22, kneeR=18)
CROSS = BOXER.but(spine=(16, -32, 0), head=(-10, 22, 0), armR=(90, 2, 6), elbowR=4, armL=(58, 0, 24),
                  elbowL=122, legL=(26, 4), kneeL=32, legR=(-26, 5), kneeR=6)
UPPERCUT_LOAD = BOXER.but(spine=(22, 28, 0), head=(-18, -24, 0), armL=(22, 6, 8), elbowL=104, kneeL=42,
                          kneeR=38)
UPPERCUT = BOXER.but(spine=(12, 28, 0), head=(-16, -20, 0), armL=(80, 0, 10), elbowL=60, armR=(48, 8, 24),
                     elbowR=124, legL=(18, 4), kneeL=8, legR=(-16, 5), kneeR=4)

# The karateka: a bow, a long front stance with the right fist chambered at the hip; a front
# kick, then a knife-hand chop.
BOW = STAND.but(spine=(38, 0, 0), head=(14, 0, 0), armL=(6, 2, 0), armR=(6, 2, 0), elbows=4)
KARATE = Pose(spine=(6, 16, 0), head=(-4, -16, 0), armL=(76, 0, 12), elbowL=14, armR=(-28, 12, 0),
              elbowR=108, legL=(36, 3), kneeL=38, legR=(-30, 4), kneeR=4)
KICK_CHAMBER = KARATE.but(spine=(-4, 8, 0), armL=(40, 26, 0), elbowL=86, armR=(26, 30, 0), elbowR=92,
                          legL=(2, 3), kneeL=10, legR=(82, 2), kneeR=112)
FRONT_KICK = KICK_CHAMBER.but(spine=(-20, 4, 0), head=(6, -4, 0), legR=(92, 2), kneeR=4)
CHOP_RAISE = KARATE.but(armR=(142, 44, -20), elbowR=64, armL=(64, 0, 20), elbowL=70)
CHOP = KARATE.but(spine=(20, -26, 0), head=(-12, 22, 0), armR=(104, 6, 26), elbowR=6, armL=(30, 12, 0),
                  elbowL=96, legL=(40, 3), kneeL=44)

# The sumo: a stomp with the leg raised high to the side, then a deep crouch with the hands low;
# a slapping thrust with both palms, then a shove with the whole weight.
STOMP_UP = Pose(shift=(-0.09, 0), spine=(18, 0, 12), head=(-14, 0, -10), armL=(28, 14, 0), elbowL=22,
                armR=(30, 34, 0), elbowR=24, legL=(4, 6), kneeL=10, legR=(62, 52), kneeR=70)
STOMP = Pose(spine=(24, 0, 0), head=(-22, 0, 0), arms=(40, 18, 0), elbows=14, legs=(52, 34), knees=76)
SUMO = Pose(spine=(30, 0, 0), head=(-30, 0, 0), arms=(58, 12, 4), elbows=48, legs=(44, 28), knees=64)
THRUST = SUMO.but(spine=(34, 0, 0), armL=(86, 4, 6), elbowL=8, armR=(60, 16, 0), elbowR=70,
                  legL=(52, 24), kneeL=58, legR=(8, 24), kneeR=30)
SHOVE = SUMO.but(spine=(38, 0, 0), head=(-34, 0, 0), arms=(84, 6, 4), elbows=6, legL=(58, 22), kneeL=56,
                 legR=(-14, 20), kneeR=12)

# Taking hits: the head snaps back and the body gives way.
REEL = GUARD.but(spine=(-14, -8, -6), head=(-26, 14, 10), armL=(36, 22, 0), elbowL=76, armR=(28, 24, 0),
                 elbowR=88, kneeL=24)
REEL_HARD = GUARD.but(spine=(-22, 10, 8), head=(-36, -20, -12), armL=(22, 42, 0), elbowL=40,
                      armR=(18, 46, 0), elbowR=36, legL=(8, 8), kneeL=28, legR=(-20, 8), kneeR=20)
DOUBLED = GUARD.but(spine=(22, 4, 0), head=(18, -4, 0), armL=(24, 10, 18), elbowL=100, armR=(20, 10, 18),
                    elbowR=100, kneeL=30, kneeR=30)
BLOCK = GUARD.but(spine=(12, 0, 0), head=(16, 0, 0), arms=(96, -4, 26), elbows=104)

# Ending poses.
ARMS_UP = Pose(head=(-16, 0, 0), arms=(166, 22, 0), elbows=24)
SLUMP = Pose(spine=(32, 0, 0), head=(34, 0, 0), arms=(6, 6, 0), elbows=12, knees=14)
FALLEN = Pose(ground=False, tip=-86, height=-0.02, shift=(0, 0.16), head=(-10, 0, 0),
              arms=(150, 40, 0), elbows=20, legL=(18, 8), kneeL=24, legR=(6, 6), kneeR=10)
KNEEL = Pose(ground=False, height=-0.5, spine=(24, 0, 0), head=(20, 0, 0), arms=(16, 8, 0), elbows=20,
             legs=(6, 6), knees=98)
FACE_DOWN = KNEEL.but(height=-0.54, spine=(76, 0, 0), head=(24, 0, 0), arms=(48, 14, 0), elbows=8)

# The player's style gear: which objects each style switches on, and the sumo's broader chest.
GEAR_OBJECTS = {
    "GloveL": side_path("Elbow", "L") + "/GloveL",
    "GloveR": side_path("Elbow", "R") + "/GloveR",
    "Gi": SPINE + "/Gi",
    "Belt": HIPS + "/Belt",
    "Mawashi": HIPS + "/Mawashi",
    "Belly": SPINE + "/Belly",
}
STYLES = {
    None: ((), 1.0),
    "Boxer": (("GloveL", "GloveR"), 1.0),
    "Karate": (("Gi", "Belt"), 1.0),
    "Sumo": (("Mawashi", "Belly"), 1.22),
}

# ---------------------------------------------------------------------------------------------
# Clips.


class Clip:
    def __init__(self, name, comment, length, keys, events=(), loop=False, sparks=(), style=False,
                 keeps=frozenset()):
        self.name, self.comment, self.length, self.loop = name, comment, length, loop
        self.keys = keys  # (time, pose)
        self.events = list(events)  # (time, function[, argument])
        self.sparks = sparks  # (from, to): the hit splash shows on the head
        self.style = style  # False: the gear is left as it is; None or a style name: set it
        self.keeps = keeps  # animated values this clip leaves alone


def curve_keys(points, loop, length):
    """Hermite keys through (time, value) points: slopes that never overshoot (flat at a turn and
    at the ends of a clip that does not loop)."""
    if all(abs(v - points[0][1]) < 1e-9 for _, v in points):
        return [[points[0][0], points[0][1]]]
    keys = []
    n = len(points)
    for i, (t, v) in enumerate(points):
        before = points[i - 1] if i > 0 else ((points[-2][0] - length, points[-2][1]) if loop else None)
        after = points[i + 1] if i + 1 < n else ((points[1][0] + length, points[1][1]) if loop else None)
        slope = 0.0
        if before and after:
            d0 = (v - before[1]) / (t - before[0])
            d1 = (after[1] - v) / (after[0] - t)
            if d0 * d1 > 0:
                slope = 2 * d0 * d1 / (d0 + d1)
        keys.append([t, v, slope, slope])
    return keys


def step_keys(points):
    """Keys that switch a value at once (an object on or off)."""
    out = []
    for t, v in points:
        if not out or out[-1][1] != v:
            out.append([t, v, "inf", "inf"])
    return out


def sparks_at(sparks):
    """The hit splash on from each (start, end), off otherwise."""
    points = [] if sparks and sparks[0][0] == 0 else [(0.0, 0)]
    for start, end in sparks:
        points += [(start, 1), (end, 0)]
    return step_keys(points)


def clip_curves(clip):
    values = {}
    for t, pose in clip.keys:
        for channel, v in channels(pose).items():
            if channel not in clip.keeps:
                values.setdefault(channel, []).append((t, v))
    curves = [(path, prop, curve_keys(points, clip.loop, clip.length)) for (path, prop), points in
              values.items()]
    curves.append((SPARK, "active", sparks_at(clip.sparks)))
    if clip.style is not False:
        worn, broad = STYLES[clip.style]
        for name, path in GEAR_OBJECTS.items():
            curves.append((path, "active", [[0, 1 if name in worn else 0, "inf", "inf"]]))
        curves.append((CHEST, "localScale.x", [[0, CHEST_SIZE[0] * broad]]))
        curves.append((CHEST, "localScale.z", [[0, CHEST_SIZE[2] * broad]]))
    return curves


def there(pose, step=0.0, **parts):
    """The pose where the fighters meet, a stride toward the other fighter (back when negative)."""
    return pose.but(at=1.0, step=step, **parts)


def on_the_way(pose, at):
    """The pose part of the way from the mark to where the fighters meet."""
    return pose.but(at=at)


def player_move(style, keys):
    """A style's move from the mark: the approach and the stance at the decision point (0.6 s),
    then, only on a draw, the walk back."""
    return Clip(
        {"Boxer": "Rock", "Karate": "Paper", "Sumo": "Scissors"}[style],
        "The " + style.lower() + "'s move: the approach and the stance the round is decided in; on a draw "
        "the fighters part.",
        1.0,
        [(0, GUARD)] + keys + [(0.8, on_the_way(GUARD, 0.5)), (1.0, GUARD)],
        events=[(0.05, "Relay", "Engage"), (0.1, "StartSpeech"), (0.6, "RPSAnimationPlayed"),
                (0.7, "Relay", "Disengage")],
        style=style)


def win_fight(style, stance, blows):
    """Two blows that land at 0.4 and 0.9 s (the round's hits), the stance held while the rival
    goes down, and the walk back for a round that does not end the duel."""
    return Clip(
        "WinFight" + style,
        "The " + style.lower() + " wins the exchange: the blows land at the round's hits.",
        2.5,
        [(0, there(stance))] + blows +
        [(1.35, there(stance)), (1.9, there(GUARD)), (2.4, GUARD), (2.5, GUARD)],
        events=[(0.4, "Relay", "Hit"), (0.9, "Relay", "Hit"), (2.4, "Relay", "RoundOver")])


def lose_fight(style, stance, blocked):
    """The style's blow meets the rival's guard; the rival's counters land at 0.4 and 0.9 s."""
    return Clip(
        "LoseFight" + style,
        "The " + style.lower() + " loses the exchange: the blow is blocked and the rival's counters hurt.",
        1.5,
        [(0, there(stance))] + blocked +
        [(0.3, there(GUARD)), (0.4, there(REEL)), (0.5, there(REEL, -0.2)), (0.65, there(GUARD, -0.05)),
         (0.9, there(REEL_HARD)), (1.0, there(REEL_HARD, -0.3)), (1.15, there(DOUBLED, -0.4)),
         (1.5, GUARD)],
        events=[(0.02, "Relay", "Counter"), (0.4, "TakeDamage", 30), (0.4, "Relay", "Hurt"),
                (0.9, "TakeDamage", 30), (0.9, "Relay", "Hurt"), (1.4, "Relay", "RoundOver")],
        sparks=[(0.4, 0.8), (0.9, 1.3)])


PLAYER_CLIPS = [
    Clip("Idle", "On guard at the mark, breathing; the style's gear comes off.", 2,
         [(0, GUARD), (1, BREATH), (2, GUARD)], events=[(0.5, "FootStep"), (1.5, "FootStep")], loop=True,
         style=None),
    player_move("Boxer", [(0.15, on_the_way(GUARD, 0.25)), (0.3, on_the_way(STRIDE, 0.55)),
                          (0.45, on_the_way(GUARD, 0.85)), (0.6, there(BOXER))]),
    player_move("Karate", [(0.14, BOW), (0.26, on_the_way(STAND, 0.1)), (0.42, on_the_way(STRIDE, 0.6)),
                           (0.6, there(KARATE))]),
    player_move("Sumo", [(0.12, STOMP_UP), (0.28, STOMP), (0.44, on_the_way(SHOVE, 0.6)), (0.6, there(SUMO))]),
    win_fight("Boxer", BOXER, [(0.22, there(BOXER, spine=(9, 30, 0), armR=(26, 14, 4), elbowR=142)),
                               (0.4, there(CROSS, 0.2)), (0.55, there(BOXER, 0.05)),
                               (0.72, there(UPPERCUT_LOAD, 0.1)), (0.9, there(UPPERCUT, 0.32)),
                               (1.08, there(UPPERCUT, 0.2, armL=(100, 0, 10), elbowL=80))]),
    win_fight("Karate", KARATE, [(0.2, there(KICK_CHAMBER)), (0.4, there(FRONT_KICK, 0.05)),
                                 (0.55, there(KICK_CHAMBER, 0.05)), (0.72, there(CHOP_RAISE, 0.1)),
                                 (0.9, there(CHOP, 0.25)), (1.08, there(CHOP, 0.2, armR=(70, 10, 30)))]),
    win_fight("Sumo", SUMO, [(0.22, there(SUMO, -0.05, arms=(40, 20, 0), elbows=80)),
                             (0.4, there(THRUST, 0.2)), (0.55, there(SUMO, 0.1)),
                             (0.72, there(SUMO, 0.05, arms=(30, 24, 0), elbows=90)),
                             (0.9, there(SHOVE, 0.35)), (1.08, there(SHOVE, 0.3))]),
    lose_fight("Boxer", BOXER, [(0.15, there(BOXER, 0.1, spine=(14, 30, 0), armL=(88, 0, 6), elbowL=8))]),
    lose_fight("Karate", KARATE, [(0.15, there(FRONT_KICK, kneeR=16))]),
    lose_fight("Sumo", SUMO, [(0.15, there(THRUST, 0.1))]),
    Clip("Victory", "Both arms up, bouncing on the spot where the duel was won.", 2,
         [(0, ARMS_UP), (0.5, ARMS_UP.but(ground=False, height=0.07, arms=(176, 26, 0))), (1, ARMS_UP),
          (1.5, ARMS_UP.but(ground=False, height=0.07, arms=(176, 26, 0))), (2, ARMS_UP)],
         loop=True, keeps=WHERE_IT_STANDS),
    Clip("Defeat", "Slumped, head down.", 2,
         [(0, SLUMP), (1, SLUMP.but(spine=(36, 0, 0), head=(38, 0, 0), armL=(12, 4, 0), armR=(10, 8, 0))),
          (2, SLUMP)], loop=True,
         keeps=WHERE_IT_STANDS),
    Clip("Falling", "Arms and legs flailing.", 1,
         [(0, Pose(ground=False, arms=(150, 60, 0), elbows=30, legL=(30, 10), kneeL=40, legR=(-16, 10))),
          (0.5, Pose(ground=False, armL=(120, 80, 0), armR=(170, 40, 0), elbows=10, legL=(-16, 10),
                     legR=(30, 10), kneeR=40)),
          (1, Pose(ground=False, arms=(150, 60, 0), elbows=30, legL=(30, 10), kneeL=40, legR=(-16, 10)))],
         loop=True, keeps=WHERE_IT_STANDS),
    Clip("Death", "Knocked off the feet onto the back.", 1.2,
         [(0, REEL_HARD), (0.2, REEL_HARD.but(ground=False, tip=-12, spine=(-26, 12, 8))),
          (0.55, FALLEN), (0.65, FALLEN.but(tip=-80)), (0.75, FALLEN), (1.2, FALLEN)],
         events=[(0.6, "Drop")], keeps=WHERE_IT_STANDS),
    Clip("DefeatedHair", "Down on the knees, then face down.", 1.2,
         [(0, REEL), (0.35, KNEEL), (0.8, FACE_DOWN), (1.2, FACE_DOWN)], events=[(0.6, "Drop")],
         keeps=WHERE_IT_STANDS),
    Clip("Strike", "A right cross from the guard.", 0.8,
         [(0, GUARD), (0.25, CROSS.but(step=0.15)), (0.5, GUARD), (0.8, GUARD)]),
    Clip("Struck", "Hit on the chin: the head snaps back and the fighter gives way a step.", 0.8,
         [(0, GUARD), (0.1, REEL.but(step=-0.1)), (0.25, REEL_HARD.but(step=-0.25)), (0.8, GUARD)],
         sparks=[(0.1, 0.5)]),
]

RIVAL_READY = there(GUARD)
RIVAL_CLIPS = [
    Clip("Guard", "On guard at the mark, breathing.", 2, [(0, GUARD), (1, BREATH), (2, GUARD)], loop=True),
    Clip("Advance", "Steps in to meet the player's move.", 0.45,
         [(0, GUARD), (0.22, on_the_way(STRIDE, 0.5)), (0.45, RIVAL_READY)]),
    Clip("Ready", "On guard where the fighters meet.", 2,
         [(0, RIVAL_READY), (1, there(BREATH)), (2, RIVAL_READY)], loop=True),
    Clip("Retreat", "Steps back to the mark after a draw.", 0.45,
         [(0, RIVAL_READY), (0.22, on_the_way(STRIDE, 0.5)), (0.45, GUARD)]),
    Clip("Hit", "Takes a blow: the head snaps back, a step back, on guard again.", 0.6,
         [(0, there(REEL)), (0.15, there(REEL_HARD, -0.25)), (0.35, there(GUARD, -0.15)), (0.6, RIVAL_READY)],
         events=[(0.01, "Relay", "Hurt")], sparks=[(0, 0.4)]),
    Clip("KO", "The knock-out: a stagger that turns it aside, then down on the back, still, in the duel "
         "camera's view.", 2,
         [(0, there(REEL_HARD)), (0.1, there(REEL_HARD, -0.12, spin=22, spine=(-28, 12, 8))),
          (0.2, there(REEL_HARD, -0.15, spin=40, ground=False, tip=-14, spine=(-30, 12, 8))),
          (0.42, there(FALLEN, -0.1, spin=55)), (0.5, there(FALLEN, -0.1, spin=55, tip=-78)),
          (0.58, there(FALLEN, -0.1, spin=55)), (2, there(FALLEN, -0.1, spin=55))],
         events=[(0.01, "Relay", "Down"), (0.75, "Relay", "Finish")], sparks=[(0, 0.4)]),
    Clip("Counter", "Blocks the player's blow, then a straight right and a left uppercut land.", 1.5,
         [(0, RIVAL_READY), (0.15, there(BLOCK, -0.05)), (0.28, there(BOXER, 0.05, armR=(58, 40, -20), elbowR=90)),
          (0.38, there(CROSS, 0.25)), (0.55, there(BOXER, 0.1)),
          (0.72, there(UPPERCUT_LOAD, 0.14)), (0.88, there(UPPERCUT, 0.35)), (1.05, there(GUARD, 0.1)),
          (1.5, GUARD)]),
]

# ---------------------------------------------------------------------------------------------
# Writing.


def number(v):
    if isinstance(v, str):
        return '"' + v + '"'
    if isinstance(v, bool):
        return "true" if v else "false"
    if isinstance(v, int):
        return str(v)
    s = ("%.4f" % v).rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def inline(value):
    """JSON on one line, numbers short."""
    if isinstance(value, dict):
        return "{" + ", ".join('"%s": %s' % (k, inline(v)) for k, v in value.items()) + "}"
    if isinstance(value, (list, tuple)):
        return "[" + ", ".join(inline(v) for v in value) + "]"
    if isinstance(value, str):
        return '"' + value.replace("\\", "\\\\").replace('"', '\\"') + '"'
    return number(value)


def tree(node, indent):
    """An object on one line, its children each on lines of their own below it."""
    children = node.get("children")
    if not children:
        return " " * indent + inline(node)
    head = {k: v for k, v in node.items() if k != "children"}
    lines = [" " * indent + inline(head)[:-1] + ', "children": [']
    lines.append(",\n".join(tree(c, indent + 2) for c in children))
    lines.append(" " * indent + "]}")
    return "\n".join(lines)


def clip_file(clip):
    events = []
    for e in clip.events:
        event = {"time": e[0], "function": e[1]}
        if len(e) > 2:
            event["argument"] = e[2]
        events.append(inline(event))
    curves = [inline({"path": p, "property": prop, "curve": keys}) for p, prop, keys in clip_curves(clip)]
    lines = [
        "{",
        '  "type": "AnimationClip",',
        '  "comment": %s,' % inline(clip.comment + " Made by tools/make-anims.py."),
        '  "fields": {',
        '    "length": %s,' % number(clip.length),
        '    "loop": %s,' % number(clip.loop),
        '    "events": [' + ", ".join(events) + "],",
        '    "curves": [',
        ",\n".join("      " + c for c in curves),
        "    ]",
        "  }",
        "}",
    ]
    return "\n".join(lines) + "\n"


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="\n") as f:
        f.write(text)
    print("wrote", os.path.relpath(path, ROOT), file=sys.stderr)


def main():
    for name, node in FIGURES.items():
        write(os.path.join(CONTENT, "Resources", "Figures", name + ".json"), tree(node, 0) + "\n")
    for folder, clips in (("Fighter", PLAYER_CLIPS), ("Rival", RIVAL_CLIPS)):
        for clip in clips:
            write(os.path.join(CONTENT, "Assets", "Anim", folder, clip.name + ".json"), clip_file(clip))


if __name__ == "__main__":
    main()
