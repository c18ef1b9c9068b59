# The campaign's levels as their designer wrote them: for every (city, group, mission) the rooftop the shooter
# stands on, where the street's people come from and gather, and each target's route. levelgen.py turns these
# into level templates and checks every point against the city (floor, distance, line of sight).
#
# A route is a list of steps: ("Spawn", x, z) shows the target there; ("Walk", x, z) and ("Run", x, z) go there;
# ("Wait", seconds) idles where the last step ended. `y` of a point is the floor it stands on, above the walking
# ground (0: the street, or a roof's height); so are the heights of `look` and of a vantage given as a point. A step may end with {"CanDie": False} for a moment the target must not die in: the last
# step always allows it, since every shot sends the targets running for their last point and a target that dies
# while that point forbids it fails the mission, so a forbidding last point would make the mission unwinnable.
# A target killed outright keeps the step it died in: a wait that forbids death is a moment the player must let
# pass, and each city has a mission that says so in its goal (an allowed wait always comes before it).
#
# From the second city on, a lone target appears where it first waits, beside its car or door, which is also the
# last point of its route: a hit that does not kill sends it there at once, so a rifle that needs two hits is too
# weak. A pair's last points stand some eighteen steps from their first waits, time to turn to the second.
#
# Difficulty rises through the campaign: the first levels put a lone target 45-85 units away with long waits
# and a thin crowd; the last ones put armoured targets up to 120 units away, with waits of a few seconds, two
# targets that split up, and a crowd of twenty and more around them.

# Body materials by colour: the number of assets/Resources/Materials/body-NN.json. levelgen writes each target's
# MaterialIndex as the place of its material in the play scene's pool.
RED, BLUE, YELLOW, GREEN, ORANGE, WHITE, PURPLE, TEAL, PINK, CHARCOAL, BROWN, SKY = range(12)

# City ids of the campaign, and the environment each is built on.
CITIES = {0: "PortCalder", 2: "Castelmora", 3: "Meridian"}

# Where each city's rooftop vantages stand (the environment's "Vantage" roof points, by index): see citymodel.
MISSIONS = [
    # ---------------------------------------------------------------- Port Calder, Dockside
    dict(city=0, group=0, mission=0, vantage=0, look=(-20, 1, 14),
         exits=[(-95, 4), (-20, 50), (60, 4), (-95, -18), (60, -18), (-41, -40)],
         crowd=[((-55, 1), (10, 8), 6)],
         targets=[dict(name="Dino Rizzo", material=YELLOW, route=[
             ("Spawn", -40, 5), ("Walk", -21, 14), ("Wait", 16), ("Walk", -25, 19), ("Wait", 10),
             ("Walk", -5, 5), ("Walk", 40, 5)])]),
    dict(city=0, group=0, mission=1, vantage=3, look=(40, 1, -15),
         exits=[(95, -18), (95, 4), (-41, -40), (11, -40), (-20, 50), (-60, 4)],
         crowd=[((0, 1), (90, 8), 8)],
         targets=[dict(name="The courier", material=ORANGE, route=[
             ("Spawn", 92, -16), ("Walk", 60, -14), ("Wait", 6), ("Walk", 36, -14), ("Wait", 6), ("Walk", 11, -36)])]),
    dict(city=0, group=0, mission=2, vantage=3, look=(22, 1, 4),
         exits=[(95, 4), (95, -18), (-20, 50), (11, -40), (37, -40), (-60, -18)],
         crowd=[((0, 1), (45, 9), 12)],
         targets=[dict(name="Bruno Costa", material=RED, route=[
             ("Spawn", 70, -14), ("Walk", 33, 5), ("Walk", 25, 5), ("Wait", 14), ("Walk", 10, 6), ("Wait", 6),
             ("Walk", -20, 50)])]),
    dict(city=0, group=0, mission=3, vantage=0, look=(0, 1, 8),
         exits=[(-95, 4), (95, 4), (-20, 50), (-95, -18), (95, -18), (-15, -40), (11, -40)],
         crowd=[((-50, 1), (40, 9), 10)],
         targets=[dict(name="Officer Hale", material=BLUE, route=[
             ("Spawn", -60, -18), ("Walk", -40, 4), ("Walk", 4, 6), ("Wait", 12), ("Walk", 40, 5),
             ("Walk", 72, -14)]),
                  dict(name="Officer Brandao", material=SKY, route=[
             ("Spawn", -20, 48), ("Walk", -19, 14), ("Walk", 7, 7), ("Wait", 20), ("Walk", -19, 30),
             ("Walk", -20, 50)])]),
    # ---------------------------------------------------------------- Port Calder, Container Yard
    dict(city=0, group=1, mission=0, vantage=1, look=(55, 1, -15),
         exits=[(95, -18), (-95, -18), (11, -40), (37, -40), (63, -40), (95, 4)],
         crowd=[((20, -22), (90, -12), 10)],
         targets=[dict(name="Ilya Brandt", material=GREEN, route=[
             ("Spawn", 70, -24), ("Walk", 60, -14), ("Wait", 7), ("Walk", 44, -13), ("Wait", 7), ("Walk", 60, -14),
             ("Wait", 6), ("Walk", 92, -20)])]),
    dict(city=0, group=1, mission=1, vantage=3, look=(58, 1, 5),
         exits=[(95, 4), (-20, 50), (-95, 4), (95, -18), (37, -40)],
         crowd=[((30, 1), (90, 9), 8)],
         targets=[dict(name="The crane operator", material=WHITE, route=[
             ("Spawn", 59, 4), ("Walk", 58, 5.5), ("Wait", 6), ("Walk", 52, 0.2), ("Wait", 4), ("Walk", 59, 4)])]),
    dict(city=0, group=1, mission=2, vantage=0, look=(20, 1, 10),
         exits=[(-95, -18), (-95, 4), (95, 4), (45, 32), (-20, 50), (-41, -40)],
         crowd=[((-40, 1), (40, 9), 12)],
         targets=[dict(name="Lena Voss", material=PINK, route=[
             ("Spawn", -66, -18), ("Walk", -10, 4), ("Walk", 30, 6), ("Wait", 5), ("Walk", 45, 30)]),
                  dict(name="Her bodyguard", material=CHARCOAL, route=[
             ("Spawn", -62, -18), ("Walk", -6, 5), ("Walk", 32, 8), ("Wait", 4), ("Walk", 44, 32)])]),
    dict(city=0, group=1, mission=3, vantage=3, look=(45, 1, 0),
         exits=[(95, 4), (95, -18), (11, -40), (37, -40), (63, -40), (-20, 50)],
         crowd=[((15, 0), (88, 9), 14), ((20, -22), (88, -12), 6)],
         targets=[dict(name="Victor Maren", material=BROWN, route=[
             ("Spawn", 90, -14), ("Walk", 76, 5), ("Wait", 5), ("Walk", 50, 0.2), ("Wait", 5), ("Walk", 20, 5),
             ("Wait", 4), ("Walk", 11, -28)])]),
    # ---------------------------------------------------------------- Castelmora, Cathedral Square
    dict(city=2, group=0, mission=0, vantage=0, look=(-10, 1, -12),
         exits=[(-46, -32), (17.5, -42), (-14, -42), (50, -30), (-42, 40), (44, 40)],
         crowd=[((-20, -20), (20, 20), 8)],
         targets=[dict(name="Tullio Neri", material=ORANGE, route=[
             ("Spawn", -20, -24), ("Wait", 8), ("Walk", -19, -5), ("Wait", 9), ("Walk", -5, -18),
             ("Wait", 7), ("Walk", -20, -24)])]),
    dict(city=2, group=0, mission=1, vantage=2, look=(6, 1, 8),
         exits=[(-46, -32), (50, -30), (-42, 40), (44, 40), (0, 58), (2.5, -42)],
         crowd=[((-18, -16), (18, 18), 10)],
         targets=[dict(name="The spotter", material=PURPLE, route=[
             ("Spawn", 6, 3), ("Wait", 8), ("Walk", 0, 24), ("Wait", 6), ("Walk", 6, 3)])]),
    dict(city=2, group=0, mission=2, vantage=3, look=(0, 1, 20),
         exits=[(-42, 30), (44, 40), (-46, -32), (50, -30), (0, 58)],
         crowd=[((-14, 14), (14, 24), 12), ((-20, -10), (20, 12), 4)],
         targets=[dict(name="The first enforcer", material=CHARCOAL, route=[
             ("Spawn", -40, 40), ("Walk", -6, 23), ("Wait", 12), ("Walk", -4, 14), ("Wait", 6), ("Walk", -19, 23)]),
                  dict(name="The second enforcer", material=BROWN, route=[
             ("Spawn", 40, 40), ("Walk", 6, 23), ("Wait", 10), ("Walk", 10, 16), ("Wait", 8), ("Walk", 24, 22)])]),
    dict(city=2, group=0, mission=3, vantage=0, look=(-4, 1, -14),
         exits=[(-46, -32), (17.5, -42), (-14, -42), (50, -30), (-42, 40)],
         crowd=[((-20, -20), (20, 10), 14)],
         targets=[dict(name="Matteo Sala", material=TEAL, route=[
             ("Spawn", 1.6, -15.6), ("Wait", 14), ("Walk", 10, -22),
             ("Walk", 1.6, -15.6)])]),
    # ---------------------------------------------------------------- Castelmora, The Old Bazaar
    dict(city=2, group=1, mission=0, vantage=1, look=(-19, 1, -2),
         exits=[(-46, -32), (-42, 40), (-14, -42), (2.5, -42), (0, 58), (44, 40)],
         crowd=[((-20, -18), (0, 18), 14)],
         targets=[dict(name="Rafi Haddad", material=YELLOW, route=[
             ("Spawn", -19, -16), ("Wait", 8), ("Walk", -19, -4), ("Wait", 7), ("Walk", -19, 8),
             ("Wait", 6), ("Walk", -19, -16)])]),
    dict(city=2, group=1, mission=1, vantage=(13.2, 30, 26), look=(-28, 1, 28),
         exits=[(-42, 58), (-20, 58), (-46, -32), (0, 58), (44, 40), (-42, 10)],
         crowd=[((-45, 20), (-16, 50), 12)],
         targets=[dict(name="The lieutenant", material=GREEN, route=[
             ("Spawn", -42, 45), ("Walk", -32, 24), ("Wait", 10), ("Walk", -44, 19)]),
                  dict(name="The arms dealer", material=WHITE, route=[
             ("Spawn", -20, 58), ("Walk", -28, 25), ("Wait", 12), ("Walk", -16, 30)])]),
    dict(city=2, group=1, mission=2, vantage=2, look=(19, 1, -2),
         exits=[(50, -24), (44, 30), (17.5, -42), (34, -42), (-46, -32), (0, 58)],
         crowd=[((4, -18), (20, 18), 16)],
         targets=[dict(name="Serafina Cardona", material=PURPLE, route=[
             ("Spawn", 19, -14), ("Wait", 8), ("Walk", 19, 0), ("Wait", 6), ("Walk", 19, 12),
             ("Wait", 5), ("Walk", 19, -14)])]),
    dict(city=2, group=1, mission=3, vantage=1, look=(-18, 1, 22),
         exits=[(-46, 60), (-46, -32), (0, 58), (44, 40), (-14, -42)],
         crowd=[((-35, 17), (0, 26), 18), ((-20, -10), (10, 12), 6)],
         targets=[dict(name="Don Aurelio Cardona", material=CHARCOAL, route=[
             ("Spawn", -12, 21), ("Wait", 8), ("Walk", -30, 22), ("Wait", 4), ("Walk", -42, 42),
             ("Walk", -12, 21)])]),
    # ---------------------------------------------------------------- Meridian City, Financial District
    dict(city=3, group=0, mission=0, vantage=0, look=(12, 1, -2),
         exits=[(4, -100), (5, 100), (100, 4), (60, -40), (60, 40), (-5, -60)],
         crowd=[((-28, -28), (28, 28), 14)],
         targets=[dict(name="Owen Pike", material=BLUE, route=[
             ("Spawn", 18, -3), ("Wait", 9), ("Walk", 18, -3)])]),
    dict(city=3, group=0, mission=1, vantage=1, look=(55, 1, -5),
         exits=[(60, -100), (60, 100), (100, -5), (5, -60), (5, 60)],
         crowd=[((51, -30), (58, 30), 12), ((10, -15), (30, 15), 4)],
         targets=[dict(name="The security chief", material=WHITE, route=[
             ("Spawn", 55, -4), ("Wait", 8), ("Walk", 57, 3), ("Wait", 4), ("Walk", 55, -4)])]),
    dict(city=3, group=0, mission=2, vantage=1, look=(42, 20, -19),
         exits=[(5, -100), (5, 100), (100, 4), (-100, -5)],
         crowd=[((-28, -28), (28, 28), 10)],
         targets=[dict(name="The first director", material=CHARCOAL, y=20, route=[
             ("Spawn", 46, -25), ("Walk", 38, -16), ("Wait", 10), ("Walk", 46, -25)]),
                  dict(name="The second director", material=BROWN, y=20, route=[
             ("Spawn", 47, -13), ("Walk", 40, -14), ("Wait", 8), ("Walk", 47, -13)])]),
    dict(city=3, group=0, mission=3, vantage=2, look=(-10, 1, 8),
         exits=[(-60, -100), (-60, 100), (5, 100), (100, 4), (-100, 5)],
         crowd=[((-28, -20), (28, 28), 16)],
         targets=[dict(name="Mira Sandoval", material=RED, route=[
             ("Spawn", 10, 10), ("Wait", 8), ("Walk", -20, 5), ("Run", 10, 10)])]),
    # ---------------------------------------------------------------- Meridian City, The Skyline
    dict(city=3, group=1, mission=0, vantage=5, look=(41, 20, -41),
         exits=[(5, -100), (100, 4), (-100, -5), (5, 100)],
         crowd=[((-28, -28), (28, 28), 12)],
         targets=[dict(name="Dane Holloway", material=ORANGE, y=20, route=[
             ("Spawn", 36, -36), ("Wait", 8), ("Walk", 46, -36), ("Wait", 5), ("Walk", 36, -46),
             ("Wait", 4), ("Walk", 36, -36)])]),
    dict(city=3, group=1, mission=1, vantage=5, look=(8, 1, -10),
         exits=[(100, 0), (-100, 5), (5, -100), (60, -100), (60, 100)],
         crowd=[((-28, -28), (28, 20), 16)],
         targets=[dict(name="The lawyer", material=SKY, route=[
             ("Spawn", 6, -14), ("Wait", 8), ("Run", 6, -14)])]),
    dict(city=3, group=1, mission=2, vantage=1, look=(10, 1, -4),
         exits=[(0, -100), (0, 100), (100, -5), (-100, 5), (60, -40)],
         crowd=[((-20, -20), (25, 20), 24)],
         targets=[dict(name="The first banker", material=PINK, route=[
             ("Spawn", 0, 32), ("Walk", 8, 8), ("Wait", 8), ("Walk", 16, -8), ("Wait", 6), ("Walk", 0, -60)]),
                  dict(name="The second banker", material=TEAL, route=[
             ("Spawn", 30, -2), ("Walk", 10, -10), ("Wait", 8), ("Walk", -4, -16), ("Wait", 6), ("Walk", 58, -20)])]),
    dict(city=3, group=1, mission=3, vantage=0, look=(30, 1, 19),
         exits=[(40, 30), (60, 100), (60, -100), (5, 100), (5, -100)],
         crowd=[((20, 5), (30, 30), 14), ((-20, -20), (20, 20), 6)],
         targets=[dict(name="Viktor Sorel", material=CHARCOAL, route=[
             ("Spawn", 30, 12), ("Wait", 8), ("Walk", 30, 20), ("Wait", 5), ("Walk", 30, 12),
             ("Wait", 4), ("Walk", 30, 12)])]),
    dict(city=3, group=1, mission=4, vantage=1, look=(6, 1, -6),
         exits=[(-6, -100), (5, 100), (100, 4), (60, -40), (30, 30)],
         crowd=[((-20, -28), (28, 20), 26)],
         targets=[dict(name="Adrian Kessler", material=PURPLE, route=[
             ("Spawn", 14, 2), ("Wait", 8), ("Walk", -4, -24), ("Walk", -6, -60),
             ("Run", 14, 2)])]),
    # ---------------------------------------------------------------- Port Calder, The Night Market
    dict(city=0, group=2, mission=0, vantage=0, look=(0, 1, 8),
         exits=[(-95, 4), (95, 4), (-20, 50), (-95, -18), (11, -40)],
         crowd=[((-50, 1), (40, 9), 12)],
         targets=[dict(name="The bartender", material=TEAL, route=[
             ("Spawn", -40, 4), ("Walk", -19, 14), ("Wait", 10), ("Walk", 4, 6), ("Wait", 8), ("Walk", -20, 50)])]),
    dict(city=0, group=2, mission=1, vantage=3, look=(40, 1, 0),
         exits=[(95, 4), (95, -18), (11, -40), (37, -40), (-20, 50)],
         crowd=[((15, 0), (88, 9), 12)],
         targets=[dict(name="The ferryman", material=SKY, route=[
             ("Spawn", 90, -14), ("Walk", 60, -14), ("Wait", 7), ("Walk", 76, 5), ("Wait", 6), ("Run", 95, 4)])]),
    dict(city=0, group=2, mission=2, vantage=0, look=(0, 1, 8),
         exits=[(-95, 4), (95, 4), (-20, 50), (-95, -18), (95, -18), (11, -40)],
         crowd=[((-50, 1), (40, 9), 14)],
         targets=[dict(name="Captain Moreau", material=RED, route=[
             ("Spawn", -60, -18), ("Walk", -40, 4), ("Walk", 4, 6), ("Wait", 10), ("Walk", 30, 6), ("Walk", 45, 30)]),
                  dict(name="Captain Salas", material=GREEN, route=[
             ("Spawn", -20, 48), ("Walk", -19, 14), ("Walk", 7, 7), ("Wait", 10), ("Walk", -10, 4), ("Walk", -66, -18)])]),
    dict(city=0, group=2, mission=3, vantage=3, look=(45, 1, 0),
         exits=[(95, 4), (95, -18), (11, -40), (37, -40), (63, -40), (-20, 50)],
         crowd=[((15, 0), (88, 9), 14), ((20, -22), (88, -12), 6)],
         targets=[dict(name="The cold store keeper", material=WHITE, route=[
             ("Spawn", 90, -14), ("Walk", 76, 5), ("Wait", 8), ("Walk", 50, 0.2), ("Wait", 8, {"CanDie": False}),
             ("Walk", 20, 5), ("Wait", 6), ("Walk", 11, -28)])]),
    dict(city=0, group=2, mission=4, vantage=1, look=(55, 1, -15),
         exits=[(95, -18), (-95, -18), (11, -40), (37, -40), (63, -40), (95, 4)],
         crowd=[((20, -22), (90, -12), 14)],
         targets=[dict(name="Salvatore Greco", material=CHARCOAL, route=[
             ("Spawn", 70, -24), ("Walk", 60, -14), ("Wait", 8), ("Walk", 44, -13), ("Wait", 6), ("Run", 92, -20)]),
                  dict(name="His bodyguard", material=BROWN, route=[
             ("Spawn", 92, -20), ("Walk", 62, -16), ("Wait", 8), ("Walk", 46, -15), ("Wait", 6), ("Run", 95, -18)])]),
    # ---------------------------------------------------------------- Castelmora, The Palazzo
    dict(city=2, group=2, mission=0, vantage=1, look=(-19, 1, -2),
         exits=[(-46, -32), (-42, 40), (-14, -42), (2.5, -42), (0, 58), (44, 40)],
         crowd=[((-20, -18), (0, 18), 14)],
         targets=[dict(name="The cardinal's driver", material=BLUE, route=[
             ("Spawn", -19, -16), ("Wait", 9), ("Walk", -19, -4), ("Wait", 7), ("Walk", -19, 8),
             ("Wait", 6), ("Walk", -19, -16)])]),
    dict(city=2, group=2, mission=1, vantage=2, look=(19, 1, -2),
         exits=[(50, -24), (44, 30), (17.5, -42), (34, -42), (-46, -32), (0, 58)],
         crowd=[((4, -18), (20, 18), 16)],
         targets=[dict(name="The relic thief", material=YELLOW, route=[
             ("Spawn", 19, -14), ("Wait", 8), ("Walk", 19, 0), ("Wait", 7), ("Walk", 19, 12),
             ("Wait", 5), ("Run", 19, -14)])]),
    dict(city=2, group=2, mission=2, vantage=3, look=(0, 1, 20),
         exits=[(-42, 30), (44, 40), (-46, -32), (50, -30), (0, 58)],
         crowd=[((-14, 14), (14, 24), 12), ((-20, -10), (20, 12), 4)],
         targets=[dict(name="The notary", material=PURPLE, route=[
             ("Spawn", -40, 40), ("Walk", -6, 23), ("Wait", 12), ("Walk", -4, 14), ("Wait", 6), ("Walk", -19, 23)]),
                  dict(name="The magistrate", material=ORANGE, route=[
             ("Spawn", 40, 40), ("Walk", 6, 23), ("Wait", 12), ("Walk", 10, 16), ("Wait", 8), ("Walk", 18, 18)])]),
    dict(city=2, group=2, mission=3, vantage=0, look=(-4, 1, -14),
         exits=[(-46, -32), (17.5, -42), (-14, -42), (50, -30), (-42, 40)],
         crowd=[((-20, -20), (20, 10), 14)],
         targets=[dict(name="The bell ringer", material=GREEN, route=[
             ("Spawn", -18, -22), ("Wait", 9), ("Walk", 1.6, -15.6), ("Wait", 8, {"CanDie": False}),
             ("Walk", 10, -22), ("Wait", 6), ("Walk", -18, -22)])]),
    dict(city=2, group=2, mission=4, vantage=1, look=(-18, 1, 22),
         exits=[(-46, 60), (-46, -32), (0, 58), (44, 40), (-14, -42)],
         crowd=[((-35, 17), (0, 26), 18), ((-20, -10), (10, 12), 6)],
         targets=[dict(name="Livia Cardona", material=PINK, route=[
             ("Spawn", -12, 21), ("Wait", 8), ("Walk", -30, 22), ("Wait", 5), ("Run", -12, 21)])]),
    # ---------------------------------------------------------------- Meridian City, Gold Street
    dict(city=3, group=2, mission=0, vantage=0, look=(12, 1, -2),
         exits=[(4, -100), (5, 100), (100, 4), (60, -40), (60, 40), (-5, -60)],
         crowd=[((-28, -28), (28, 28), 16)],
         targets=[dict(name="The shell company's director", material=ORANGE, route=[
             ("Spawn", 8, -20), ("Wait", 8), ("Walk", 18, -3), ("Wait", 6), ("Walk", 8, -20)])]),
    dict(city=3, group=2, mission=1, vantage=2, look=(-10, 1, 8),
         exits=[(-60, -100), (-60, 100), (5, 100), (100, 4), (-100, 5)],
         crowd=[((-28, -20), (28, 28), 18)],
         targets=[dict(name="The auditor", material=SKY, route=[
             ("Spawn", 10, 10), ("Wait", 8), ("Walk", -20, 5), ("Wait", 5), ("Run", 10, 10)])]),
    dict(city=3, group=2, mission=2, vantage=1, look=(10, 1, -4),
         exits=[(0, -100), (0, 100), (100, -5), (-100, 5), (60, -40)],
         crowd=[((-20, -20), (25, 20), 24)],
         targets=[dict(name="The first partner", material=RED, route=[
             ("Spawn", 0, 32), ("Walk", 8, 8), ("Wait", 8), ("Walk", 16, -8), ("Wait", 5), ("Walk", 0, -60)]),
                  dict(name="The second partner", material=WHITE, route=[
             ("Spawn", 30, -2), ("Walk", 10, -10), ("Wait", 8), ("Walk", -4, -16), ("Wait", 5), ("Walk", 58, -20)])]),
    dict(city=3, group=2, mission=3, vantage=1, look=(6, 1, -6),
         exits=[(-6, -100), (5, 100), (100, 4), (60, -40), (30, 30)],
         crowd=[((-20, -28), (28, 20), 22)],
         targets=[dict(name="The courier with the black car", material=YELLOW, route=[
             ("Spawn", 14, 2), ("Wait", 8), ("Walk", -4, -24), ("Wait", 6, {"CanDie": False}),
             ("Walk", 10, -10), ("Wait", 5), ("Walk", 14, 2)])]),
    dict(city=3, group=2, mission=4, vantage=5, look=(8, 1, -10),
         exits=[(100, 0), (-100, 5), (5, -100), (60, -100), (60, 100)],
         crowd=[((-28, -28), (28, 20), 24)],
         targets=[dict(name="The chairman", material=PURPLE, route=[
             ("Spawn", 30, 2), ("Wait", 8), ("Walk", 6, -14), ("Wait", 4), ("Run", 30, 2)])]),
]
