#!/usr/bin/env python3
"""Writes the hero's assets under data/Heroes: the model prefab, the eleven clips of each
weapon set, the animator controller with its three override sets, the weapon models of the
shop catalogues and the skin materials. Run from anywhere; the output is committed."""
import json
import os

ROOT = os.path.dirname(os.path.abspath(__file__))

TRIGGERS = ["moveUp", "moveDown", "moveLeft", "moveRight", "dash",
            "attack1", "attack2", "attack3", "attack4", "idle", "die"]
STATES = ["MoveUp", "MoveDown", "MoveLeft", "MoveRight", "Dash",
          "Attack1", "Attack2", "Attack3", "Attack4", "Idle", "Die"]
WEAPONS = ["Gloves", "Katana", "Hammer"]  # by WeaponEnum


def write(rel, obj):
    path = os.path.join(ROOT, rel + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(obj, f, indent=1)
        f.write("\n")


def mesh(mesh_name, size, color=None, offset=None, rotation=None, material=None, **kw):
    c = {"type": "MeshRenderer", "mesh": mesh_name, "size": size}
    if color:
        c["color"] = color
    if material:
        c["material"] = material
    if offset:
        c["offset"] = offset
    if rotation:
        c["rotation"] = rotation
    c.update(kw)
    return c


def node(name, pos=None, comps=None, children=None, rot=None, active=None, scale=None):
    n = {"name": name}
    if active is not None:
        n["active"] = active
    if pos:
        n["position"] = pos
    if rot:
        n["rotation"] = rot
    if scale is not None:
        n["scale"] = scale
    if comps:
        n["components"] = comps
    if children:
        n["children"] = children
    return n


# ---------------------------------------------------------------- clips
# Parts the clips move, relative to the rig (the animator's object).
BODY, HEAD, ARM_L, ARM_R, LEG_L, LEG_R = "Body", "Body/Head", "Body/ArmL", "Body/ArmR", "Body/LegL", "Body/LegR"
BODY_Y = 0.95

# Resting arm angle per weapon (degrees about x): fists up, blade held forward, hammer low.
GUARD = {"Gloves": (-35, -35), "Katana": (-10, -55), "Hammer": (-5, -25)}


def rot(*keys):
    return [[t, list(v)] for t, v in keys]


def clip(name, length, tracks, events=(), loop=False):
    return {"name": name, "length": length, "loop": loop,
            "tracks": [dict(path=p, **ch) for p, ch in tracks],
            "events": [dict(e) for e in events]}


def done(t):
    return {"time": t, "function": "OnAnimDone"}


def hit(t):
    return {"time": t, "function": "OnAttack"}


def shake(t, kind):
    return {"time": t, "function": "OnShake", "int": kind}


def arms_rest(weapon):
    gl, gr = GUARD[weapon]
    return gl, gr


def idle(weapon):
    gl, gr = arms_rest(weapon)
    return clip("Idle", 1.2, [
        (BODY, {"position": rot((0, (0, BODY_Y, 0)), (0.6, (0, BODY_Y - 0.03, 0)), (1.2, (0, BODY_Y, 0)))}),
        (ARM_L, {"rotation": rot((0, (gl, 0, -8)), (0.6, (gl - 6, 0, -10)), (1.2, (gl, 0, -8)))}),
        (ARM_R, {"rotation": rot((0, (gr, 0, 8)), (0.6, (gr - 6, 0, 10)), (1.2, (gr, 0, 8)))}),
        (LEG_L, {"rotation": rot((0, (0, 0, 0)))}),
        (LEG_R, {"rotation": rot((0, (0, 0, 0)))}),
    ], loop=True)


def roll(weapon, name, side):
    # A sideways tumble: the body leans into the roll and spins once around its forward axis.
    gl, gr = arms_rest(weapon)
    s = -1 if side == "left" else 1
    L = 0.4
    return clip(name, L, [
        (BODY, {"position": rot((0, (0, BODY_Y, 0)), (L * 0.5, (0, BODY_Y - 0.35, 0)), (L, (0, BODY_Y, 0))),
                "rotation": rot((0, (0, 0, 0)), (L * 0.25, (0, 0, s * 90)), (L * 0.5, (0, 0, s * 180)),
                                (L * 0.75, (0, 0, s * 270)), (L, (0, 0, 0)))}),
        (ARM_L, {"rotation": rot((0, (gl, 0, -8)), (L * 0.5, (-120, 0, -20)), (L, (gl, 0, -8)))}),
        (ARM_R, {"rotation": rot((0, (gr, 0, 8)), (L * 0.5, (-120, 0, 20)), (L, (gr, 0, 8)))}),
        (LEG_L, {"rotation": rot((0, (0, 0, 0)), (L * 0.5, (-80, 0, 0)), (L, (0, 0, 0)))}),
        (LEG_R, {"rotation": rot((0, (0, 0, 0)), (L * 0.5, (-80, 0, 0)), (L, (0, 0, 0)))}),
    ])


def step(weapon, name, forward):
    # A hop toward (lean in) or away from (lean back) the target.
    gl, gr = arms_rest(weapon)
    lean = 20 if forward else -18
    L = 0.4
    return clip(name, L, [
        (BODY, {"position": rot((0, (0, BODY_Y, 0)), (L * 0.45, (0, BODY_Y + 0.25, 0)), (L, (0, BODY_Y, 0))),
                "rotation": rot((0, (0, 0, 0)), (L * 0.45, (lean, 0, 0)), (L, (0, 0, 0)))}),
        (ARM_L, {"rotation": rot((0, (gl, 0, -8)), (L * 0.45, (gl + 40, 0, -25)), (L, (gl, 0, -8)))}),
        (ARM_R, {"rotation": rot((0, (gr, 0, 8)), (L * 0.45, (gr + 40, 0, 25)), (L, (gr, 0, 8)))}),
        (LEG_L, {"rotation": rot((0, (0, 0, 0)), (L * 0.45, (-35, 0, 0)), (L, (0, 0, 0)))}),
        (LEG_R, {"rotation": rot((0, (0, 0, 0)), (L * 0.45, (25, 0, 0)), (L, (0, 0, 0)))}),
    ])


def dash(weapon):
    gl, gr = arms_rest(weapon)
    L = 0.4
    return clip("Dash", L, [
        (BODY, {"position": rot((0, (0, BODY_Y, 0)), (L * 0.3, (0, BODY_Y - 0.15, 0)), (L, (0, BODY_Y, 0))),
                "rotation": rot((0, (0, 0, 0)), (L * 0.3, (38, 0, 0)), (L * 0.8, (30, 0, 0)), (L, (0, 0, 0)))}),
        (ARM_L, {"rotation": rot((0, (gl, 0, -8)), (L * 0.3, (50, 0, -15)), (L, (gl, 0, -8)))}),
        (ARM_R, {"rotation": rot((0, (gr, 0, 8)), (L * 0.3, (50, 0, 15)), (L, (gr, 0, 8)))}),
        (LEG_L, {"rotation": rot((0, (0, 0, 0)), (L * 0.3, (-50, 0, 0)), (L, (0, 0, 0)))}),
        (LEG_R, {"rotation": rot((0, (0, 0, 0)), (L * 0.3, (40, 0, 0)), (L, (0, 0, 0)))}),
    ])


def die(weapon):
    gl, gr = arms_rest(weapon)
    L = 1.2
    return clip("Die", L, [
        (BODY, {"position": rot((0, (0, BODY_Y, 0)), (0.35, (0, BODY_Y - 0.2, -0.1)), (0.8, (0, 0.25, -0.55)), (L, (0, 0.22, -0.6))),
                "rotation": rot((0, (0, 0, 0)), (0.35, (-20, 0, 0)), (0.8, (-85, 0, 0)), (L, (-90, 0, 0)))}),
        (ARM_L, {"rotation": rot((0, (gl, 0, -8)), (0.8, (-160, 0, -40)), (L, (-170, 0, -45)))}),
        (ARM_R, {"rotation": rot((0, (gr, 0, 8)), (0.8, (-160, 0, 40)), (L, (-170, 0, 45)))}),
        (LEG_L, {"rotation": rot((0, (0, 0, 0)), (0.8, (-30, 0, -10)), (L, (-30, 0, -12)))}),
        (LEG_R, {"rotation": rot((0, (0, 0, 0)), (0.8, (-20, 0, 10)), (L, (-20, 0, 12)))}),
    ])


def attack_gloves(i):
    gl, gr = GUARD["Gloves"]
    if i < 3:
        # Jab right, jab left, right uppercut: wind-up, strike at 45 %, recover.
        L = 0.5
        side = ARM_R if i in (0, 2) else ARM_L
        other = ARM_L if side == ARM_R else ARM_R
        rest = gr if side == ARM_R else gl
        zs = 8 if side == ARM_R else -8
        strike = (-150, 0, 0) if i == 2 else (-95, 0, 0)
        twist = -25 if side == ARM_R else 25
        tracks = [
            (side, {"rotation": rot((0, (rest, 0, zs)), (0.12, (20, 0, zs)), (0.22, strike), (0.32, strike), (L, (rest, 0, zs)))}),
            (other, {"rotation": rot((0, (gl if other == ARM_L else gr, 0, -zs)), (L, (gl if other == ARM_L else gr, 0, -zs)))}),
            (BODY, {"rotation": rot((0, (0, 0, 0)), (0.22, (8, twist, 0)), (L, (0, 0, 0)))}),
        ]
        return clip("Attack%d" % (i + 1), L, tracks, [hit(0.22), done(L)])
    # Finisher: both fists hammer down after a jump; heavier, shakes the camera.
    L = 1.0
    return clip("Attack4", L, [
        (BODY, {"position": rot((0, (0, BODY_Y, 0)), (0.35, (0, BODY_Y + 0.5, 0)), (0.55, (0, BODY_Y - 0.2, 0.15)), (L, (0, BODY_Y, 0))),
                "rotation": rot((0, (0, 0, 0)), (0.35, (-15, 0, 0)), (0.55, (30, 0, 0)), (L, (0, 0, 0)))}),
        (ARM_L, {"rotation": rot((0, (gl, 0, -8)), (0.35, (-170, 0, -10)), (0.55, (-60, 0, 0)), (L, (gl, 0, -8)))}),
        (ARM_R, {"rotation": rot((0, (gr, 0, 8)), (0.35, (-170, 0, 10)), (0.55, (-60, 0, 0)), (L, (gr, 0, 8)))}),
    ], [hit(0.55), shake(0.55, 2), done(L)])


def attack_katana(i):
    gl, gr = GUARD["Katana"]
    L = 0.5 if i < 3 else 1.0
    if i < 3:
        # Diagonal cut, back cut, thrust.
        poses = [((-160, 0, 40), (-40, 0, -30)), ((-150, 0, -40), (-50, 0, 40)), ((-40, 0, 10), (-90, 0, 0))]
        a, b = poses[i]
        twist = [-35, 35, -10][i]
        return clip("Attack%d" % (i + 1), L, [
            (ARM_R, {"rotation": rot((0, (gr, 0, 8)), (0.14, a), (0.25, b), (0.35, b), (L, (gr, 0, 8)))}),
            (BODY, {"rotation": rot((0, (0, 0, 0)), (0.14, (0, -twist, 0)), (0.25, (10, twist, 0)), (L, (0, 0, 0)))}),
        ], [hit(0.25), done(L)])
    # Finisher: a full spinning slash.
    return clip("Attack4", L, [
        (BODY, {"rotation": rot((0, (0, 0, 0)), (0.3, (0, 120, 0)), (0.45, (0, 240, 0)), (0.6, (0, 360, 0)), (L, (0, 0, 0))),
                "position": rot((0, (0, BODY_Y, 0)), (0.45, (0, BODY_Y + 0.3, 0)), (0.6, (0, BODY_Y - 0.1, 0)), (L, (0, BODY_Y, 0)))}),
        (ARM_R, {"rotation": rot((0, (gr, 0, 8)), (0.3, (-90, 0, 80)), (0.6, (-90, 0, 80)), (L, (gr, 0, 8)))}),
        (ARM_L, {"rotation": rot((0, (gl, 0, -8)), (0.3, (-90, 0, -80)), (0.6, (-90, 0, -80)), (L, (gl, 0, -8)))}),
    ], [hit(0.6), shake(0.6, 2), done(L)])


def attack_hammer(i):
    gl, gr = GUARD["Hammer"]
    L = 0.6 if i < 3 else 1.2
    if i < 3:
        # Overhead slam, side swing, rising swing: heavy enough to shake lightly.
        a, b = [((-175, 0, 10), (-55, 0, 0)), ((-90, 0, 90), (-90, 0, -40)), ((20, 0, 10), (-160, 0, 0))][i]
        t_hit = 0.33
        return clip("Attack%d" % (i + 1), L, [
            (ARM_R, {"rotation": rot((0, (gr, 0, 8)), (0.2, a), (t_hit, b), (0.42, b), (L, (gr, 0, 8)))}),
            (ARM_L, {"rotation": rot((0, (gl, 0, -8)), (0.2, (a[0] * 0.6, 0, -10)), (t_hit, (b[0] * 0.6, 0, -5)), (L, (gl, 0, -8)))}),
            (BODY, {"rotation": rot((0, (0, 0, 0)), (0.2, (-12, 15, 0)), (t_hit, (22, -15, 0)), (L, (0, 0, 0)))}),
        ], [hit(t_hit), shake(t_hit, 1), done(L)])
    # Finisher: a leaping ground smash.
    return clip("Attack4", L, [
        (BODY, {"position": rot((0, (0, BODY_Y, 0)), (0.45, (0, BODY_Y + 0.7, -0.1)), (0.7, (0, BODY_Y - 0.25, 0.2)), (L, (0, BODY_Y, 0))),
                "rotation": rot((0, (0, 0, 0)), (0.45, (-25, 0, 0)), (0.7, (35, 0, 0)), (L, (0, 0, 0)))}),
        (ARM_R, {"rotation": rot((0, (gr, 0, 8)), (0.45, (-185, 0, 5)), (0.7, (-50, 0, 0)), (0.9, (-50, 0, 0)), (L, (gr, 0, 8)))}),
        (ARM_L, {"rotation": rot((0, (gl, 0, -8)), (0.45, (-185, 0, -5)), (0.7, (-50, 0, 0)), (0.9, (-50, 0, 0)), (L, (gl, 0, -8)))}),
    ], [hit(0.7), shake(0.7, 3), done(L)])


ATTACKS = {"Gloves": attack_gloves, "Katana": attack_katana, "Hammer": attack_hammer}


def clip_path(weapon, state):
    return "Heroes/Anim/%s/%s" % (weapon, state)


for w in WEAPONS:
    clips = {
        "MoveUp": step(w, "MoveUp", True), "MoveDown": step(w, "MoveDown", False),
        "MoveLeft": roll(w, "MoveLeft", "left"), "MoveRight": roll(w, "MoveRight", "right"),
        "Dash": dash(w), "Idle": idle(w), "Die": die(w),
    }
    for i in range(4):
        clips["Attack%d" % (i + 1)] = ATTACKS[w](i)
    for s in STATES:
        write("Anim/%s/%s" % (w, s), clips[s])

# The controller: every state is started by its trigger; swings and steps fall back to idle.
# The three weapon poses are the idles of each weapon, for a hero shown outside a battle (the
# lobby, the shop's preview), whose animator carries no weapon override.
POSES = {"IdleGlove": "Gloves", "IdleSword": "Katana", "IdleHammer": "Hammer"}
write("Anim/HeroController", {
    "name": "Hero",
    "default": "Idle",
    "states": [dict(name=s, clip=clip_path("Gloves", s), **({} if s in ("Idle", "Die") else {"next": "Idle"}))
               for s in STATES] + [dict(name=p, clip=clip_path(w, "Idle")) for p, w in POSES.items()],
    "triggers": {**dict(zip(TRIGGERS, STATES)), **{p: p for p in POSES}},
})
for w in WEAPONS:
    write("Anim/" + w, {"controller": "Heroes/Anim/HeroController",
                        "clips": {s: clip_path(w, s) for s in STATES}})

# ---------------------------------------------------------------- skins
SKINS = ["#3f7fd9", "#d94a3f", "#3fae5a", "#9b59d0", "#f0a030", "#2a2a35", "#e8e8f0", "#f07aa8", "#3fc8c8"]
for i, c in enumerate(SKINS):
    write("Skins/Skin%d" % i, {"name": "Skin%d" % i, "_Color": c})

# ---------------------------------------------------------------- weapon models
# Local frame of an attachment point: the hand, +z pointing the way the fist or blade faces.


def weapon(name, parts):
    return node(name, comps=[], children=parts)


GLOVES = [
    ("Glove0", [node("Fist", comps=[mesh("Sphere", [0.26, 0.26, 0.26], "#c0392b")]),
                node("Spike1", [0, 0.1, 0.08], [mesh("Cone", [0.07, 0.14, 0.07], "#ecf0f1")], rot=[45, 0, 0]),
                node("Spike2", [0.1, 0, 0.08], [mesh("Cone", [0.07, 0.14, 0.07], "#ecf0f1")], rot=[45, 0, -60]),
                node("Spike3", [-0.1, 0, 0.08], [mesh("Cone", [0.07, 0.14, 0.07], "#ecf0f1")], rot=[45, 0, 60])]),
    ("Glove1", [node("Fist", comps=[mesh("Sphere", [0.26, 0.24, 0.26], "#e67e22")]),
                node("ClawTop", [0, 0.07, 0.16], [mesh("Box", [0.18, 0.06, 0.22], "#d35400")], rot=[-15, 0, 0]),
                node("ClawBottom", [0, -0.07, 0.16], [mesh("Box", [0.18, 0.06, 0.22], "#d35400")], rot=[15, 0, 0])]),
    ("Glove2", [node("Fist", comps=[mesh("Sphere", [0.25, 0.25, 0.25], "#7f8c8d")]),
                node("Drill", [0, 0, 0.2], [mesh("Cone", [0.16, 0.3, 0.16], "#bdc3c7")], rot=[90, 0, 0])]),
    ("Glove3", [node("Ball", comps=[mesh("Sphere", [0.34, 0.34, 0.34], "#f1c40f")]),
                node("Stripe", comps=[mesh("Cylinder", [0.35, 0.05, 0.35], "#2c3e50")])]),
    ("Glove4", [node("Fist", comps=[mesh("Box", [0.26, 0.24, 0.28], "#95a5a6")]),
                node("Knuckles", [0, 0.02, 0.15], [mesh("Box", [0.24, 0.08, 0.06], "#34495e")]),
                node("Light", [0, 0.13, 0], [mesh("Sphere", [0.06, 0.06, 0.06], "#00e5ff", unlit=True)])]),
    ("Glove5", [node("Fist", comps=[mesh("Sphere", [0.27, 0.25, 0.27], "#c0392b")]),
                node("Cuff", [0, 0, -0.1], [mesh("Cylinder", [0.22, 0.08, 0.22], "#ecf0f1")], rot=[90, 0, 0])]),
]


def blade(length, width, color, hilt="#4a3728", guard="#c9a227"):
    return [node("Grip", [0, 0, 0], [mesh("Cylinder", [0.06, 0.22, 0.06], hilt)], rot=[90, 0, 0]),
            node("Guard", [0, 0, 0.12], [mesh("Box", [0.18, 0.04, 0.04], guard)]),
            node("Blade", [0, 0, 0.14 + length / 2], [mesh("Box", [width, 0.03, length], color)])]


SWORDS = [
    ("Sword0", [node("Carrot", [0, 0, 0.45], [mesh("Cone", [0.16, 0.8, 0.16], "#e67e22")], rot=[90, 0, 0]),
                node("Leaves", [0, 0, 0.02], [mesh("Cone", [0.14, 0.2, 0.14], "#27ae60")], rot=[-90, 0, 0])]),
    ("Sword1", blade(0.45, 0.09, "#dfe6e9")),
    ("Sword2", [node("Neck", [0, 0, 0.3], [mesh("Box", [0.06, 0.04, 0.6], "#6d4c41")]),
                node("BodyGuitar", [0, 0, 0.75], [mesh("Sphere", [0.34, 0.1, 0.42], "#d35400")]),
                node("Head", [0, 0, 0], [mesh("Box", [0.1, 0.05, 0.12], "#3e2723")])]),
    ("Sword3", blade(0.8, 0.1, "#ecf0f1", guard="#7f8c8d")),
    ("Sword4", blade(1.1, 0.08, "#b2bec3", hilt="#2d3436", guard="#d63031")),
    ("Sword5", blade(0.9, 0.07, "#f5f6fa", hilt="#2d3436", guard="#2d3436")),
]


def hammer(head, head_color, handle=0.7, handle_color="#6d4c41"):
    return [node("Handle", [0, 0, handle / 2], [mesh("Cylinder", [0.06, handle, 0.06], handle_color)], rot=[90, 0, 0]),
            node("Head", [0, 0, handle], head)]


HAMMERS = [
    ("Hammer0", hammer([mesh("Sphere", [0.34, 0.34, 0.34], "#636e72")], "#636e72")
     + [node("Spike%d" % k, [0, 0, 0.7], [mesh("Cone", [0.08, 0.5, 0.08], "#dfe6e9", rotation=r)]) for k, r in enumerate([[0, 0, 90], [90, 0, 0], [0, 0, 0]])]),
    ("Hammer1", hammer([mesh("Cylinder", [0.42, 0.08, 0.42], "#fd79a8", rotation=[90, 0, 0])], "#fd79a8", 0.6, "#ffffff")),
    ("Hammer2", [node("Handle", [0, 0, 0.1], [mesh("Box", [0.06, 0.06, 0.2], "#6d4c41")]),
                 node("Shield", [0, 0, 0.25], [mesh("Cylinder", [0.6, 0.06, 0.6], "#0984e3", rotation=[90, 0, 0])]),
                 node("Boss", [0, 0, 0.3], [mesh("Sphere", [0.14, 0.14, 0.1], "#ffeaa7")])]),
    ("Hammer3", [node("Grip", [0, -0.08, 0], [mesh("Box", [0.07, 0.18, 0.08], "#2d3436")], rot=[-15, 0, 0]),
                 node("Barrel", [0, 0.04, 0.3], [mesh("Cylinder", [0.1, 0.6, 0.1], "#636e72")], rot=[90, 0, 0]),
                 node("Muzzle", [0, 0.04, 0.62], [mesh("Cylinder", [0.13, 0.06, 0.13], "#2d3436")], rot=[90, 0, 0])]),
    ("Hammer4", hammer([mesh("Box", [0.45, 0.28, 0.28], "#b2bec3")], "#b2bec3", 0.45, "#6c5ce7")),
    ("Hammer5", hammer([mesh("Box", [0.38, 0.24, 0.24], "#7f8c8d")], "#7f8c8d")),
]

for name, parts in GLOVES + SWORDS + HAMMERS:
    write("Weapons/" + name, node(name, children=parts))

# ---------------------------------------------------------------- the hero
SKIN_COLOR = "#f1c27d"


def burst(name, color, pos, count=12, spread=70, speed=(1.5, 3.5), life=0.4, size=0.12, gravity=-6, up=None):
    comps = [{"type": "ParticleBurst", "count": count, "color": color, "colorEnd": color[:7] + "00",
              "speed": list(speed), "lifetime": life, "size": size, "sizeEnd": 0.02, "gravity": gravity,
              "spread": spread, "playOnEnable": True}]
    return node(name, pos, comps, active=False, rot=up)


def arm(side):
    sx = -1 if side == "L" else 1
    hand_children = [node("GlovePoint" + side)]
    if side == "R":
        hand_children += [node("SwordPoint"), node("HammerPoint")]
    return node("Arm" + side, [sx * 0.34, 0.5, 0], children=[
        node("Sleeve", comps=[mesh("Capsule", [0.17, 0.42, 0.17], SKIN_COLOR, offset=[0, -0.2, 0])]),
        node("Hand" + side, [0, -0.48, 0], comps=[mesh("Sphere", [0.15, 0.15, 0.15], SKIN_COLOR)], children=hand_children),
    ])


def leg(side):
    sx = -1 if side == "L" else 1
    return node("Leg" + side, [sx * 0.13, 0.05, 0], children=[
        node("Thigh", comps=[mesh("Capsule", [0.19, 0.8, 0.19], "#34495e", offset=[0, -0.45, 0])]),
        node("Foot", [0, -0.88, 0.06], comps=[mesh("Box", [0.17, 0.1, 0.28], "#2d3436")]),
    ])


POWERUP_COLORS = ["#ff5a3c", "#ffe14a", "#ff9f1a", "#4ad8ff", "#6cff6c", "#ff7ad0"]  # by PowerUpID

rig = node("Rig", comps=[{"type": "Animator", "controller": "Heroes/Anim/HeroController"},
                         {"type": "HeroAnimTriggerEvent"}], children=[
    node("Body", [0, 0.95, 0], children=[
        node("Torso", comps=[mesh("Capsule", [0.52, 0.72, 0.36], material="Heroes/Skins/Skin0", offset=[0, 0.28, 0])]),
        node("Belt", [0, 0.02, 0], comps=[mesh("Cylinder", [0.5, 0.08, 0.35], "#2d3436")]),
        node("Head", [0, 0.86, 0], comps=[mesh("Sphere", [0.4, 0.4, 0.4], SKIN_COLOR)], children=[
            node("Band", [0, 0.08, 0], comps=[mesh("Cylinder", [0.42, 0.07, 0.42], "#c0392b")]),
            node("EyeL", [-0.08, 0.02, 0.18], comps=[mesh("Sphere", [0.05, 0.07, 0.03], "#1e272e", unlit=True)]),
            node("EyeR", [0.08, 0.02, 0.18], comps=[mesh("Sphere", [0.05, 0.07, 0.03], "#1e272e", unlit=True)]),
            node("Hair", [0, 0.15, -0.05], comps=[mesh("Sphere", [0.38, 0.2, 0.36], "#2d1b10")]),
        ]),
        arm("L"), arm("R"), leg("L"), leg("R"),
    ]),
])

effects = [
    burst("FxHit", "#fff3a0", [0, 1.0, 0.7], count=16, spread=90, speed=(2, 4.5), life=0.3, size=0.14, gravity=-2),
    burst("FxRollLeft", "#c8bba4", [0.3, 0.05, 0], count=10, spread=60, speed=(0.8, 2), life=0.45, size=0.16, gravity=-1, up=[0, 0, -60]),
    burst("FxRollRight", "#c8bba4", [-0.3, 0.05, 0], count=10, spread=60, speed=(0.8, 2), life=0.45, size=0.16, gravity=-1, up=[0, 0, 60]),
    burst("FxRollUp", "#c8bba4", [0, 0.05, -0.3], count=10, spread=60, speed=(0.8, 2), life=0.45, size=0.16, gravity=-1, up=[-60, 0, 0]),
    burst("FxRollDown", "#c8bba4", [0, 0.05, 0.3], count=10, spread=60, speed=(0.8, 2), life=0.45, size=0.16, gravity=-1, up=[60, 0, 0]),
    node("FxDash", [0, 0.9, -0.2], active=False, comps=[
        {"type": "ParticleBurst", "count": 18, "color": "#9fe8ff", "colorEnd": "#4a7fff00", "speed": [2, 4],
         "lifetime": 0.35, "size": 0.13, "sizeEnd": 0.02, "gravity": 0, "spread": 35, "playOnEnable": True},
        {"type": "Flash", "color": "#bff4ffaa", "duration": 0.2, "size": [0.5, 1.6], "playOnEnable": True}], rot=[-90, 0, 0]),
] + [burst("FxPowerup%d" % i, c, [0, 0.2, 0], count=28, spread=35, speed=(1.5, 3.5), life=0.8, size=0.16, gravity=1.5)
     for i, c in enumerate(POWERUP_COLORS)] + [
    node("Immortal", [0, 0.95, 0], active=False, comps=[
        mesh("Sphere", [1.7, 2.1, 1.7], "#8fdcff44", unlit=True, castShadow=False)]),
    node("TargetFake", [0, 0, -1.0]),
]

hero = {
    "name": "Hero",
    "tag": "Player",
    "components": [
        {"type": "CharacterController", "radius": 0.4, "height": 1.9, "center": [0, 0.95, 0]},
        {"type": "BlobShadow", "radius": 0.55, "opacity": 0.35},
        {"type": "Hero",
         "animator": "Rig",
         "listAnim": [clip_path("Gloves", s) for s in STATES],
         "listAnimSword": [clip_path("Katana", s) for s in STATES],
         "listHammer": [clip_path("Hammer", s) for s in STATES],
         "listAnimator": ["Heroes/Anim/" + w for w in WEAPONS],
         "listAnimTrigger": TRIGGERS,
         "objFxHit": "FxHit",
         "transGloveL": "Rig/Body/ArmL/HandL/GlovePointL",
         "transGloveR": "Rig/Body/ArmR/HandR/GlovePointR",
         "transSword": "Rig/Body/ArmR/HandR/SwordPoint",
         "transHammer": "Rig/Body/ArmR/HandR/HammerPoint",
         "skinHero": "Rig/Body/Torso",
         "listObjFxPowerup": ["FxPowerup%d" % i for i in range(6)],
         "objImmortal": "Immortal",
         "objFxRollLeft": "FxRollLeft", "objFxRollRight": "FxRollRight",
         "objFxRollUp": "FxRollUp", "objFxRollDown": "FxRollDown", "objFxDash": "FxDash",
         "objTargetFake": "TargetFake",
         "timeImmortalRevive": 3},
    ],
    "children": [rig] + effects,
}
write("Hero", hero)
