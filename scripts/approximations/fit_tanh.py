# Coefficients for processor/dsp/FastMath.h's tanhQuotientOfMagnitude.
#
# The form: y = a P(a^2) / Q(a^2) approximates tanh(a/2), and the double-angle identity
# tanh(a) = 2yQ... = N / (N + (Q - S)^2) with S = a P, N = 2 S Q gives tanh(a). Near saturation
# the rounding of N is shared by numerator and denominator, and the error of y is damped by
# 1/cosh(a), so the float evaluation stays within about 1.5 ulp where tanh is near 1; a plain
# x P(x^2) / Q(x^2) of the same latency class loses about 3 ulp there.
#
# Steps: Lawson's iteratively reweighted least squares on the linearised error of y, weighted
# by 1/cosh(a) (the sensitivity of tanh(a) to a relative error in tanh(a/2)); round to float;
# tune each coefficient by a few ulps against the float evaluation itself (numpy's float32 is
# IEEE single without fused multiply-add, like the header built for SSE2 or AVX2 without FMA),
# then find the clamp point where the evaluation reaches exactly 1.0f.
#   usage: python3 scripts/approximations/fit_tanh.py          (P of degree 2, Q of degree 3, fitted on [0, 9])
import sys
import numpy as np

f32 = np.float32

def lawson(m, n, c, target, weight, iters=500, npts=8000):
    """min over P (degree m, P(0) = 1), Q (degree n, Q(0) = 1) of max |P / (target Q) - 1| * weight
    on x in [0, c], P and Q in t = x^2."""
    x = np.unique(np.concatenate([np.linspace(0, c, npts)[1:], c * (1 - np.cos(np.linspace(0, np.pi / 2, npts)))[1:]]))
    T = c * c
    s = x * x / T                       # scaled so the monomials stay well conditioned
    f, g = target(x), weight(x)
    A = np.hstack([np.stack([s**j for j in range(1, m + 1)], 1),
                   -f[:, None] * np.stack([s**j for j in range(1, n + 1)], 1)])
    b = f - 1.0
    w, qprev, best = np.ones_like(s), np.ones_like(s), (np.inf, None)
    for _ in range(iters):
        sw = np.sqrt(w) * g / (f * qprev)
        sol, *_ = np.linalg.lstsq(A * sw[:, None], b * sw, rcond=None)
        p, q = np.concatenate([[1.0], sol[:m]]), np.concatenate([[1.0], sol[m:]])
        P, Q = np.polyval(p[::-1], s), np.polyval(q[::-1], s)
        e = (P / (f * Q) - 1) * g
        if np.max(np.abs(e)) < best[0]:
            best = (np.max(np.abs(e)), (p.copy(), q.copy()))
        qprev = Q
        w = np.maximum(w * np.abs(e), 1e-300)
        w /= w.sum()
    p, q = best[1]
    return best[0], p / T ** np.arange(m + 1), q / T ** np.arange(n + 1)

def poly(t, c):
    """Estrin's order, as the header has it: (q0 + q1 t) + t^2 (q2 + q3 t)."""
    if len(c) == 4: return (c[0] + c[1] * t) + (t * t) * (c[2] + c[3] * t)
    raise ValueError("degree")

def evaluate(a, p, q):
    t = a * a
    # S = a P(t) = a + (a t)(p1 + p2 t): a t runs beside p1 + p2 t, a step shorter than a * P
    S = a + (a * t) * (p[1] + p[2] * t)
    Q = poly(t, q)
    N = S * (Q + Q)
    d = Q - S
    return N / (N + d * d)

def grid(c, n=1 << 21):
    u = np.linspace(0, c, n)
    l = np.logspace(-8, np.log10(c), n // 4)
    a = np.unique(np.concatenate([u, l]).astype(f32))
    return a[a > 0]

def errors(a, ref, p, q):
    got = evaluate(a, p, q).astype(np.float64)
    return np.max(np.abs(got - ref) / ref), np.max(np.abs(got - ref)), np.max(got)

def score(e):
    return max(e[0] / 5e-7, e[1] / 2e-7)   # the worse of the two, against their limits

def nudge(v, k):
    for _ in range(abs(k)): v = np.nextafter(v, f32(np.inf if k > 0 else -np.inf))
    return v

def tune(a, ref, p, q, span=3, rounds=4):
    p, q = [f32(v) for v in p], [f32(v) for v in q]
    best = score(errors(a, ref, p, q))
    for _ in range(rounds):
        improved = False
        for coeffs in (p, q):
            for i in range(1, len(coeffs)):     # the constants stay exact (1 and 2)
                centre = coeffs[i]
                for k in range(-span, span + 1):
                    if k == 0: continue
                    coeffs[i] = nudge(centre, k)
                    s = score(errors(a, ref, p, q))
                    if s < best: best, centre, improved = s, coeffs[i], True
                coeffs[i] = centre
        if not improved: break
    return p, q

def clampPoint(p, q, lo, hi):
    """The smallest float from which the evaluation is 1.0f through hi (the clamp goes at or
    above it; beyond the fitted range the rational function drifts away from 1 again)."""
    xs = np.arange(f32(lo).view(np.int32), f32(hi).view(np.int32) + 1, dtype=np.int32).view(f32)
    v = evaluate(xs, p, q)
    assert not (v > 1).any(), "above 1"
    notOne = np.nonzero(v != f32(1))[0]
    return xs[0] if len(notOne) == 0 else xs[notOne[-1] + 1]

if __name__ == "__main__":
    m, n, c = 2, 3, 9.0
    err, p, q = lawson(m, n, c, lambda x: 2 * np.tanh(x / 2) / x, lambda x: 1 / np.cosh(x))
    q = 2 * q                            # Q(0) = 2: y = a P / Q ~ a / 2 with S = a P exact for tiny a
    print(f"P degree {m}, Q degree {n}, fit on [0, {c}]: linearised weighted error {err:.3e}")
    a = grid(c)
    ref = np.tanh(a.astype(np.float64))
    print("  rounded to float: rel %.3e abs %.3e max %.9g" % errors(a, ref, [f32(v) for v in p], [f32(v) for v in q]))
    p, q = tune(a, ref, p, q)
    print("  tuned:            rel %.3e abs %.3e max %.9g" % errors(a, ref, p, q))
    cl = clampPoint(p, q, c - 0.5, c)
    print("  clamp: %r (bits 0x%08X), value there %r" % (float(cl), f32(cl).view(np.uint32), float(evaluate(np.array([cl], f32), p, q)[0])))
    for name, cs in (("p", p), ("q", q)):
        print("  " + name + ": " + ", ".join("%.9ef" % v for v in cs))
